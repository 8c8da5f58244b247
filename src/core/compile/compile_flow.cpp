/*
 * Runs the Compile command from start to finish. CompileImagemap refuses a document without an
 * image, settles the format from the format dialog or the settings, then branches. The client side
 * asks for the map name and puts HTML on the clipboard; the server side asks for its options and a
 * file name, writes the map file and puts an anchor snippet on the clipboard. Each path passes the
 * compile gate before anything is copied or written, and each refusal or cancel shown sets
 * cancel_flag and returns false. Only a written map file clears not_compiled and marks the history
 * compiled.
 */
#include "core/compile/compile_flow.h"

#include "core/compile/compile_dialogs.h"
#include "core/compile/compile_gate.h"
#include "core/compile/html5_compile.h"
#include "core/document/own_files.h"
#include "core/frame/paths.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

constexpr const char* kCompiledTitle = "ImageMap code compiled.";
constexpr const char* kClientDone =
    "Code for your imagemap has been placed in the clipboard. Please use the Paste function in your "
    "editor to add this code to your HTML document. Make sure a copy of the GIF image is available on "
    "your server.";
constexpr const char* kMapDialogTitle = "Compile to Map File";

// Map files go through the program's atomic writer: an existing file is
// replaced whole or left as it was.
FileWriteOutcome WriteMapFile(const std::string& path, const std::string& bytes) {
  FileWriteOutcome out;
  out.ok = WriteFileAtomically(path, bytes, &out.error);
  return out;
}

}  // namespace

CompileFlow::CompileFlow(Document& doc, const Settings& settings, Prompts& prompts, Clipboard& clipboard,
                         CompileWriters writers)
    : doc_(doc),
      settings_(settings),
      prompts_(prompts),
      clipboard_(clipboard),
      writers_(std::move(writers)),
      write_file_(WriteMapFile) {}

std::optional<MessageAnswer> CompileFlow::OfferCompile() {
  if (!doc_.not_compiled) return std::nullopt;
  // The answer is returned whatever the compile then does, so a Yes followed by a cancelled dialog
  // still reads Yes.
  auto answer = prompts_.Message(
      MakeMessage("Compile...", "Do you want to compile this image map?", MessageIcon::None, MessageButtons::YesNo));
  if (answer == MessageAnswer::Yes) CompileImagemap();
  return answer;
}

bool CompileFlow::CompileImagemap() {
  if (RefuseWithoutImage(doc_, prompts_)) return false;
  // A format_prompt of 1 shows the format dialog. Any other value uses the default format, where
  // only 1 selects the server side.
  if (settings_.format_prompt == 1) {
    FormatChoiceModel choice;
    choice.Load(settings_);
    prompts_.RunDialog(choice);
    // Closing the format window without OK stops the compile: the user
    // chose neither format.
    if (choice.outcome != DialogOutcome::Ok) {
      doc_.cancel_flag = true;
      return false;
    }
    imgmap_format_ = choice.format;
  } else {
    imgmap_format_ = settings_.default_imgmap_format == 1 ? 1 : 0;
  }
  return imgmap_format_ == 1 ? CompileServerSide() : CompileClientSide();
}

bool CompileFlow::CompileClientSide() {
  if (!AskMapName(doc_, prompts_)) return false;
  // The options are committed as an undo step right after they are stored and before any gate, so
  // a later refusal keeps the new options.
  if (history_) history_->Commit(kCompileOptionsStep);
  // The HTML5 forms pass their own gate.
  if (settings_.client_output != WebForm::Classic)
    return DeliverWebForm(settings_.client_output, doc_, prompts_, clipboard_,
                          writers_.image_size ? writers_.image_size() : std::nullopt);
  if (RefuseAtGate(doc_, OutputForm::Classic, prompts_)) return false;
  clipboard_.SetText(writers_.client_side(doc_));
  prompts_.Message(MakeMessage(kCompiledTitle, kClientDone, MessageIcon::Information));
  // A client-side compile leaves not_compiled as it was.
  return true;
}

bool CompileFlow::CompileServerSide() {
  ServerSideModel dialog;
  dialog.Load(doc_, settings_);
  prompts_.RunDialog(dialog);
  if (dialog.outcome != DialogOutcome::Ok) {
    doc_.cancel_flag = true;
    return false;
  }
  dialog.Store(doc_);
  if (history_) history_->Commit(kCompileOptionsStep);
  // server_format was just stored by the dialog, so the gate checks the format the user chose: 1
  // is CERN, and anything else is NCSA.
  if (RefuseAtGate(doc_, doc_.server_format == 1 ? OutputForm::Cern : OutputForm::Ncsa, prompts_)) return false;

  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Save;
  request.filter = "Map Files (*.map)|*.map";
  request.init_dir = settings_.default_zon_path;
  request.filter_index = 1;
  request.default_ext = "map";
  request.file_name.clear();
  request.title = kMapDialogTitle;
  request.flags = kFlagOverwritePrompt | kFlagHideReadOnly;
  auto chosen = prompts_.FileDialog(request);
  if (!chosen) {
    doc_.cancel_flag = true;
    return false;
  }
  // A non-empty reason from OwnFileRefusal, which is given the project path and the image path,
  // stops the compile before anything is written.
  const std::string own =
      OwnFileRefusal(chosen->file_name, project_path_ ? project_path_() : std::string(), doc_.image_path);
  if (!own.empty()) {
    prompts_.Message(MakeMessage(kMapDialogTitle, own + " Nothing was compiled.", MessageIcon::Exclamation));
    doc_.cancel_flag = true;
    return false;
  }

  bool cern = doc_.server_format == 1;
  std::string text = cern ? writers_.cern_map(doc_) : writers_.ncsa_map(doc_);
  // The text is converted whole. A single character without a Windows-1252 byte gives nullopt, and
  // then nothing is written.
  auto bytes = Utf8ToCp1252(text);
  if (!bytes) {
    // A map server reads Windows-1252; a character it cannot hold would be lost.
    prompts_.Message(MakeMessage(kMapDialogTitle,
                         "The map file '" + chosen->file_title +
                             "' was not written: a URL holds a character that a map file cannot store "
                             "(Windows-1252). Please change it and compile again.",
                         MessageIcon::Exclamation));
    doc_.cancel_flag = true;
    return false;
  }
  // The write goes through write_file_, which is WriteMapFile unless set_file_writer replaced it.
  auto written = write_file_(chosen->file_name, *bytes);
  if (!written.ok) {
    // Claiming success here would leave the user with no map on the server.
    prompts_.Message(MakeMessage(kMapDialogTitle,
                         "The map file '" + chosen->file_name + "' could not be written. " +
                             (written.error.empty() ? std::string() : written.error + " ") + "Nothing was compiled.",
                         MessageIcon::Exclamation));
    doc_.cancel_flag = true;
    return false;
  }
  // The clipboard is set only after the file is written, so a failed write leaves the clipboard as
  // it was.
  clipboard_.SetText(writers_.anchor(doc_, chosen->file_title));
  std::string first = cern ? "The HTML code for your imagemap has been placed in the clipboard. "
                           : "HTML code for your imagemap has been placed in the clipboard. ";
  prompts_.Message(MakeMessage(kCompiledTitle,
                       first + "Please use the Paste function in your editor to add this code to your HTML document. " +
                           "The imagemap file " + chosen->file_title + " has been generated successfully.",
                       MessageIcon::Information));
  doc_.not_compiled = false;
  if (history_) history_->MarkCompiled();
  return true;
}

}  // namespace zm
