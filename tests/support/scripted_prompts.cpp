/*
 * ScriptedPrompts answers each prompt from its own queue, filled beforehand by the Answer calls,
 * taking the front answer in order. Every method logs the question before it looks at the queue,
 * so a question that throws for want of an answer still shows in log() and Trail(). An unscripted
 * question throws std::runtime_error, except an OK-only message, which returns Ok. Reports need no
 * answer. Tests script answers, run a flow, then check Trail() and Exhausted().
 */
#include "support/scripted_prompts.h"

#include <stdexcept>

namespace zm::test {

void ScriptedPrompts::AnswerFile(const std::string& path, int filter_index) {
  auto slash = path.find_last_of('/');
  // The file name is what follows the last slash, so "/tmp/a.png" gives "a.png". A path with no
  // slash is its own file name.
  FileDialogResult r{path, slash == std::string::npos ? path : path.substr(slash + 1), filter_index};
  files_.push_back(r);
}

MessageAnswer ScriptedPrompts::Message(const MessageRequest& request) {
  log_.push_back({"message", request.title, request.text, request, {}});
  if (messages_.empty()) {
    // An unscripted OK box is simply acknowledged; a question must be scripted.
    if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    throw std::runtime_error("unscripted question: " + request.title + " / " + request.text);
  }
  auto a = messages_.front();
  messages_.pop_front();
  return a;
}

std::optional<FileDialogResult> ScriptedPrompts::FileDialog(const FileDialogRequest& request) {
  bool open = request.kind == FileDialogRequest::Kind::Open;
  log_.push_back({open ? "open" : "save", request.title, request.file_name, {}, request});
  if (files_.empty()) throw std::runtime_error("unscripted file dialog: " + request.title);
  auto r = files_.front();
  files_.pop_front();
  return r;
}

std::optional<std::uint32_t> ScriptedPrompts::ChooseColour(std::uint32_t start) {
  // A colour dialog has no title, so the starting colour, as decimal text, fills the text slot.
  log_.push_back({"colour", "", std::to_string(start), {}, {}});
  if (colours_.empty()) throw std::runtime_error("unscripted colour dialog");
  auto c = colours_.front();
  colours_.pop_front();
  return c;
}

std::optional<std::string> ScriptedPrompts::ChooseFolder(const std::string& title, const std::string& start) {
  log_.push_back({"folder", title, start, {}, {}});
  if (folders_.empty()) throw std::runtime_error("unscripted folder dialog: " + title);
  auto f = folders_.front();
  folders_.pop_front();
  return f;
}

void ScriptedPrompts::RunDialog(DialogModel& model) {
  std::string name(model.Name());
  log_.push_back({"dialog", name, name, {}, {}});
  if (dialogs_.empty()) throw std::runtime_error("unscripted dialog: " + name);
  // The handler is taken off the queue before it runs, so a dialog opened from inside it takes the
  // next scripted handler rather than this one again.
  auto h = std::move(dialogs_.front());
  dialogs_.pop_front();
  h(model);
}

std::optional<int> ScriptedPrompts::Choose(const ChoiceRequest& request) {
  log_.push_back({"choose", request.title, request.text, {}, {}});
  // Asked keeps only title and text, so the full request is also kept for choices().
  choice_log_.push_back(request);
  if (choices_.empty()) throw std::runtime_error("unscripted choice: " + request.title);
  auto c = choices_.front();
  choices_.pop_front();
  return c;
}

void ScriptedPrompts::ShowReport(const ReportRequest& request) {
  log_.push_back({"report", request.title, request.heading, {}, {}});
  report_log_.push_back(request);
}

std::vector<std::string> ScriptedPrompts::Trail() const {
  std::vector<std::string> out;
  for (const auto& a : log_) out.push_back(a.kind + ":" + a.title);
  return out;
}

// Reports are left out, since they consume no answer.
bool ScriptedPrompts::Exhausted() const {
  return messages_.empty() && files_.empty() && colours_.empty() && folders_.empty() && dialogs_.empty() &&
         choices_.empty();
}

}  // namespace zm::test
