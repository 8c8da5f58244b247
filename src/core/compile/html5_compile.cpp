/*
 * Drives the HTML5 and responsive compile commands from the first prompt to the clipboard.
 * CompileHtml5 and CompileResponsive check for an image and ask for the map name. The responsive
 * command also asks for the form and saves it. Both then hand over to DeliverWebForm, which runs
 * the compile gate and the imagemap checker and lets the user stop when errors are found. It then
 * writes the text through WriteWebForm and places it on the clipboard with a closing message that
 * counts the warnings. Each stop decided in this file sets doc.cancel_flag before returning false.
 */
#include "core/compile/html5_compile.h"

#include "core/check/imagemap_checker.h"
#include "core/compile/compile_dialogs.h"
#include "core/compile/compile_gate.h"
#include "core/compile/html5_writer.h"
#include "core/compile/responsive_map_writer.h"
#include "core/compile/svg_overlay_writer.h"
#include "core/document/project_file.h"
#include "core/frame/settings_store.h"

namespace zm {
namespace {

// Any form other than Html5, SvgOverlay included, takes the responsive title, so both responsive
// forms share one dialog title.
const char* TitleOf(WebForm form) {
  return form == WebForm::Html5 ? kCompileHtml5Title : kCompileResponsiveTitle;
}

// What the message after a compile calls the text on the clipboard.
const char* CodeName(WebForm form) {
  // The default branch covers Html5 and any other value, which are all called plain HTML5 code.
  switch (form) {
    case WebForm::SvgOverlay: return "Responsive HTML code (an SVG overlay)";
    case WebForm::Html5Responsive: return "Responsive HTML5 code (a rescaling map)";
    default: return "HTML5 code";
  }
}

}  // namespace

// The SVG overlay is the one branch here that needs the size and returns nullopt without it. The
// other branches pass the optional size through to their writers.
std::optional<std::string> WriteWebForm(WebForm form, const RegionStore& store, const ImagemapProperties& props,
                                        const std::string& image_file_name, std::optional<PixelSize> image_size) {
  switch (form) {
    case WebForm::SvgOverlay:
      if (!image_size) return std::nullopt;
      return WriteSvgOverlay(store, props, image_file_name, *image_size);
    case WebForm::Html5Responsive: return WriteHtml5Responsive(store, props, image_file_name, image_size);
    default: return WriteHtml5(store, props, image_file_name, image_size);
  }
}

// The document's image path is reduced by LocalFileName before writing, matching the file name
// part that the writers expect.
std::optional<std::string> WriteWebForm(WebForm form, const Document& doc, std::optional<PixelSize> image_size) {
  return WriteWebForm(form, doc.store, doc.props, LocalFileName(doc.image_path), image_size);
}

bool DeliverWebForm(WebForm form, Document& doc, Prompts& prompts, Clipboard& clipboard,
                    std::optional<PixelSize> image_size) {
  // The gate runs before the checker, so a refused document is never checked or compiled.
  if (RefuseAtGate(doc, OutputForm::Web, prompts)) return false;
  const CheckReport report = CheckImagemap(doc.store, doc.props, image_size);
  if (report.errors > 0) {
    // A region is named first: the map name can be fixed in the dialog just closed.
    const Finding* first = nullptr;
    // Picks the first error, but a later error tied to a region (region > 0) replaces an earlier
    // one with region 0. Once a region error is chosen, nothing replaces it: errors on regions 0,
    // 4, 2 in that order give region 4.
    for (const Finding& f : report.findings)
      if (f.severity == Severity::Error && (!first || (first->region == 0 && f.region > 0))) first = &f;
    // Region 0 gives no location prefix, so the question shows the finding's message alone.
    const std::string where = first->region > 0 ? "region " + std::to_string(first->region) + ", " : std::string();
    const auto answer = prompts.Message(MakeMessage(
        TitleOf(form),
        "Some areas cannot be used in a browser (first: " + where + first->message + "). Compile anyway?",
        MessageIcon::Exclamation, MessageButtons::YesNo));
    // Any answer other than Yes counts as a refusal to compile.
    if (answer != MessageAnswer::Yes) {
      doc.cancel_flag = true;
      return false;
    }
  }
  const std::optional<std::string> text = WriteWebForm(form, doc, image_size);
  // The message names the SVG overlay's unknown image size, the case in which WriteWebForm itself
  // returns nullopt.
  if (!text) {
    prompts.Message(MakeMessage(TitleOf(form),
                                "The size of the image is not known, so the SVG overlay cannot be written.",
                                MessageIcon::Exclamation));
    doc.cancel_flag = true;
    return false;
  }
  // The clipboard is written only after both stops have passed. Checker warnings never stop the
  // compile; they are only counted in the closing message.
  clipboard.SetText(*text);
  // One warning gives "The checker found 1 warning; Check Imagemap lists them."
  const std::string warnings =
      report.warnings == 0 ? std::string("The checker found no warnings.")
                           : "The checker found " + std::to_string(report.warnings) +
                                 (report.warnings == 1 ? " warning" : " warnings") + "; Check Imagemap lists them.";
  prompts.Message(MakeMessage("ImageMap code compiled.",
                              std::string(CodeName(form)) +
                                  " for your imagemap has been placed in the clipboard. Please use the Paste "
                                  "function in your editor to add this code to your HTML document. " +
                                  warnings,
                              MessageIcon::Information));
  return true;
}

// The || short-circuits, so a missing image never opens the map name dialog.
bool CompileHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size) {
  if (RefuseWithoutImage(doc, prompts) || !AskMapName(doc, prompts)) return false;
  return DeliverHtml5(doc, prompts, clipboard, image_size);
}

bool CompileResponsive(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size,
                       Settings& settings, const std::string& settings_path) {
  if (RefuseWithoutImage(doc, prompts)) return false;
  ChoiceRequest request;
  request.title = kCompileResponsiveTitle;
  request.text = kResponsiveQuestion;
  request.items = {kResponsiveChoices[0], kResponsiveChoices[1]};
  // Item 1 of kResponsiveChoices is the rescaling map, so a saved Html5Responsive preselects it
  // and any other saved form preselects the SVG overlay.
  request.default_index = settings.responsive_form == WebForm::Html5Responsive ? 1 : 0;
  const std::optional<int> chosen = prompts.Choose(request);
  // A cancelled choice (nullopt) and an index outside the two items both stop the command.
  if (!chosen || *chosen < 0 || *chosen > 1) {
    doc.cancel_flag = true;
    return false;
  }
  const WebForm form = *chosen == 1 ? WebForm::Html5Responsive : WebForm::SvgOverlay;
  // Settings change only when the choice differs from the saved one, so taking the preselected
  // item writes nothing. An empty settings_path keeps the change in memory only.
  if (form != settings.responsive_form) {
    settings.responsive_form = form;
    if (!settings_path.empty()) WriteSetting(settings_path, "General", "Responsive Form", WebFormName(form));
  }
  // The name dialog comes after the form has been saved, so cancelling it still leaves the new
  // form in settings.
  if (!AskMapName(doc, prompts)) return false;
  return DeliverWebForm(form, doc, prompts, clipboard, image_size);
}

}  // namespace zm
