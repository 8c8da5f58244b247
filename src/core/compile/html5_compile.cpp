#include "core/compile/html5_compile.h"

#include "core/check/imagemap_checker.h"
#include "core/compile/compile_dialogs.h"
#include "core/compile/html5_writer.h"
#include "core/document/project_file.h"

namespace zm {

bool DeliverHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size) {
  const CheckReport report = CheckImagemap(doc.store, doc.props, image_size);
  if (report.errors > 0) {
    // A region is named first: the map name can be fixed in the dialog just closed.
    const Finding* first = nullptr;
    for (const Finding& f : report.findings)
      if (f.severity == Severity::Error && (!first || (first->region == 0 && f.region > 0))) first = &f;
    const std::string where = first->region > 0 ? "region " + std::to_string(first->region) + ", " : std::string();
    const auto answer = prompts.Message(MakeMessage(
        kCompileHtml5Title,
        "Some areas cannot be used in a browser (first: " + where + first->message + "). Compile anyway?",
        MessageIcon::Exclamation, MessageButtons::YesNo));
    if (answer != MessageAnswer::Yes) {
      doc.cancel_flag = true;
      return false;
    }
  }
  clipboard.SetText(WriteHtml5(doc.store, doc.props, LocalFileName(doc.image_path), image_size));
  const std::string warnings =
      report.warnings == 0 ? std::string("The checker found no warnings.")
                           : "The checker found " + std::to_string(report.warnings) +
                                 (report.warnings == 1 ? " warning" : " warnings") + "; Check Imagemap lists them.";
  prompts.Message(MakeMessage("ImageMap code compiled.",
                              "HTML5 code for your imagemap has been placed in the clipboard. Please use the Paste "
                              "function in your editor to add this code to your HTML document. " +
                                  warnings,
                              MessageIcon::Information));
  return true;
}

bool CompileHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size) {
  doc.cancel_flag = false;
  if (!doc.image_loaded) {
    prompts.Message(MakeMessage("No Map Defined", "Please create a map to compile...", MessageIcon::Exclamation));
    return false;
  }
  MapNameModel dialog;
  dialog.Load(doc);
  prompts.RunDialog(dialog);
  if (dialog.outcome != DialogOutcome::Ok) {
    doc.cancel_flag = true;
    return false;
  }
  dialog.Store(doc);
  return DeliverHtml5(doc, prompts, clipboard, image_size);
}

}  // namespace zm
