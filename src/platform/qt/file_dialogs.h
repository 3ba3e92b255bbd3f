#pragma once

#include <optional>
#include <string>

namespace ombrivale {

enum class FileDialogKind { Open, Save };

// The editor's one open/save file dialog. Like the toolkit's common dialog it
// is a single object that keeps its filter and the last file name chosen in
// it, so that "Save As" starts where "Open" left off. The filter is in the
// toolkit's form: description|pattern pairs joined by '|', patterns within a
// pair separated by ';'. Cancel leaves the file name as it was.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  void SetFilter(const std::string& filter) { filter_ = filter; }
  const std::string& Filter() const { return filter_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& FileName() const { return fileName_; }

  // Shows the dialog; true when the user chose a file, whose path is then
  // FileName(); false on Cancel.
  bool ShowOpen() { return Show(FileDialogKind::Open); }
  bool ShowSave() { return Show(FileDialogKind::Save); }

 protected:
  // Asks the user for a file; nullopt on Cancel.
  virtual std::optional<std::string> Ask(FileDialogKind kind, const std::string& filter,
                                         const std::string& fileName) = 0;

 private:
  bool Show(FileDialogKind kind) {
    std::optional<std::string> chosen = Ask(kind, filter_, fileName_);
    if (!chosen) return false;
    fileName_ = *chosen;
    return true;
  }

  std::string filter_;
  std::string fileName_;
};

// The filter of the image dialogs.
inline constexpr const char* kImageFileFilter = "Super Nintendo Roms(*.smc)|*.smc|All Files(*.*)|*.*";

// A toolkit filter in Qt's form: "Name (patterns)" entries joined by ";;".
// A description that already ends with its patterns in parentheses is kept
// as it is.
std::string ToolkitFilterToQt(const std::string& filter);

}  // namespace ombrivale
