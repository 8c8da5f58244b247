// A Prompts that answers from a script and logs every question, for tests
// of the core's flows.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/frame/prompts.h"

namespace zm::test {

class ScriptedPrompts : public Prompts {
 public:
  // One logged question: "message", "open", "save", "colour", "folder" or
  // "dialog"; title and text (for a dialog, its object name in both).
  struct Asked {
    std::string kind;
    std::string title;
    std::string text;
    MessageRequest message;
    FileDialogRequest file;
  };

  // Queues answers, consumed in order by the matching kind of question.
  void AnswerMessage(MessageAnswer a) { messages_.push_back(a); }
  void AnswerFile(std::optional<FileDialogResult> r) { files_.push_back(std::move(r)); }
  void AnswerFile(const std::string& path, int filter_index = 1);
  void CancelFile() { files_.push_back(std::nullopt); }
  void AnswerColour(std::optional<std::uint32_t> c) { colours_.push_back(c); }
  void AnswerFolder(std::optional<std::string> f) { folders_.push_back(std::move(f)); }
  // A dialog handler fills fields and presses OK or Cancel on the model.
  void AnswerDialog(std::function<void(DialogModel&)> handler) { dialogs_.push_back(std::move(handler)); }
  // A choice from a list: the 0-based entry, or nullopt for Cancel.
  void AnswerChoice(std::optional<int> index) { choices_.push_back(index); }

  MessageAnswer Message(const MessageRequest& request) override;
  std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) override;
  std::optional<std::uint32_t> ChooseColour(std::uint32_t start) override;
  std::optional<std::string> ChooseFolder(const std::string& title, const std::string& start) override;
  void RunDialog(DialogModel& model) override;
  std::optional<int> Choose(const ChoiceRequest& request) override;
  void ShowReport(const ReportRequest& request) override;
  // The requests of the choices and reports asked, in order.
  const std::vector<ChoiceRequest>& choices() const { return choice_log_; }
  const std::vector<ReportRequest>& reports() const { return report_log_; }

  const std::vector<Asked>& log() const { return log_; }
  // "kind:title" of every question, in order; handy for asserting a flow.
  std::vector<std::string> Trail() const;
  // True when every scripted answer has been used.
  bool Exhausted() const;

 private:
  std::vector<Asked> log_;
  std::deque<MessageAnswer> messages_;
  std::deque<std::optional<FileDialogResult>> files_;
  std::deque<std::optional<std::uint32_t>> colours_;
  std::deque<std::optional<std::string>> folders_;
  std::deque<std::function<void(DialogModel&)>> dialogs_;
  std::deque<std::optional<int>> choices_;
  std::vector<ChoiceRequest> choice_log_;
  std::vector<ReportRequest> report_log_;
};

}  // namespace zm::test
