// The one port through which the core asks the user anything: message
// boxes, file, folder and colour dialogs, and the program's own dialogs.
// The Qt layer shows real dialogs; tests answer from a script and log
// every question, so the order and wording of a flow can be asserted.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zm {

enum class MessageIcon { None, Information, Exclamation, Question, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  std::string title;
  std::string text;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  // 0-based index of the default button among `buttons`.
  int default_button = 0;
};

// A message box request in one expression.
inline MessageRequest MakeMessage(std::string title, std::string text, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok) {
  return MessageRequest{std::move(title), std::move(text), icon, buttons, 0};
}

// Option bits of a file dialog.
enum FileDialogFlags : unsigned {
  kFlagOverwritePrompt = 2,
  kFlagHideReadOnly = 4,
  kFlagFileMustExist = 4096,
};

struct FileDialogRequest {
  enum class Kind { Open, Save } kind = Kind::Open;
  std::string title;
  // Pairs of description and pattern separated by '|'; a pattern may list
  // several masks separated by ';'.
  std::string filter;
  int filter_index = 1;  // 1-based
  std::string init_dir;
  std::string file_name;
  std::string default_ext;
  unsigned flags = 0;
  // The extension each filter gives a name typed without one, by position
  // (a save dialog follows the filter chosen, also in the name shown).
  // Empty: default_ext whatever the filter.
  std::vector<std::string> filter_exts;
};

struct FileDialogResult {
  std::string file_name;   // full path chosen
  std::string file_title;  // the name without its folder
  int filter_index = 1;
};

// Base of every program dialog's model (the URL dialog, the compile option
// dialogs, the options dialog, the guides...). The model holds the fields
// and the rules; the dialog that shows it only binds widgets to it.
class DialogModel {
 public:
  virtual ~DialogModel() = default;
  // The dialog's object name, e.g. "frmAddURL".
  virtual std::string_view Name() const = 0;
};

// A list to pick one entry from (the import's choice of map).
struct ChoiceRequest {
  std::string title;
  std::string text;
  std::vector<std::string> items;
  int default_index = 0;  // 0-based
};

// A read-only list of lines to show (the import's report).
struct ReportRequest {
  std::string title;
  std::string heading;
  std::vector<std::string> lines;
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A modal message box; a box closed without a choice answers Cancel
  // (or the only button, for an OK box).
  virtual MessageAnswer Message(const MessageRequest& request) = 0;
  // An open or save dialog; nullopt when the user cancelled.
  virtual std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) = 0;
  // A colour dialog starting from `start` (RGB, red in the low byte).
  virtual std::optional<std::uint32_t> ChooseColour(std::uint32_t start) = 0;
  // A folder picker starting from `start`.
  virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& start) = 0;
  // Shows one of the program's dialogs modally; the model records the
  // outcome (OK or Cancel) and the fields.
  virtual void RunDialog(DialogModel& model) = 0;
  // Picks one entry; nullopt when cancelled. A prompter without a list
  // dialog takes the default entry.
  virtual std::optional<int> Choose(const ChoiceRequest& request) { return request.default_index; }
  // Shows the lines; a prompter without a report window shows nothing.
  virtual void ShowReport(const ReportRequest&) {}
};

}  // namespace zm
