/*
 * Rewrites a toolkit filter for Qt by cutting it at each '|' and rejoining the parts two by two,
 * so that "Images|*.a;*.b" becomes "Images (*.a *.b)".
 */
#include "platform/qt/file_dialogs.h"

#include <vector>

namespace ombrivale {

namespace {
// Empty parts are kept, so descriptions and patterns stay paired: "a||b" gives "a", "" and "b".
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string ToolkitFilterToQt(const std::string& filter) {
  if (filter.empty()) return {};
  const std::vector<std::string> parts = SplitAt(filter, '|');
  std::string out;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::string& description = parts[i];
    // A last description without a pattern of its own matches every file.
    std::string patterns = i + 1 < parts.size() ? parts[i + 1] : std::string("*");
    // Qt separates patterns by spaces; this comes before the comparison below, which uses the
    // rewritten form.
    for (char& c : patterns)
      if (c == ';') c = ' ';
    if (!out.empty()) out += ";;";
    if (EndsWith(description, "(" + patterns + ")")) {
      out += description;
    } else {
      out += description + " (" + patterns + ")";
    }
  }
  return out;
}

}  // namespace ombrivale
