#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/file_dialogs.h"

namespace ombrivale::testing {

// A file dialog that answers from a script (Cancel when the script is empty)
// and records how it was asked.
class ScriptedFileDialogs : public FileDialogs {
 public:
  struct Asked {
    FileDialogKind kind;
    std::string filter;
    std::string fileName;
  };

  void ChooseNext(const std::string& path) { answers.emplace_back(path); }
  void CancelNext() { answers.emplace_back(std::nullopt); }

  std::vector<Asked> asked;
  std::deque<std::optional<std::string>> answers;

 protected:
  std::optional<std::string> Ask(FileDialogKind kind, const std::string& filter,
                                 const std::string& fileName) override {
    asked.push_back({kind, filter, fileName});
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace ombrivale::testing
