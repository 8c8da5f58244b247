/*
 * Runs Preview in Browser: it applies the compile's gate, compiles the map in the client form the
 * settings name, writes the picture and page into the preview folder and opens the page. Each
 * refusal or failure is told through the prompts under the preview's title and returns false.
 */
#include "core/preview/browser_preview.h"

#include "core/check/imagemap_checker.h"
#include "core/compile/client_writer.h"
#include "core/compile/compile_dialogs.h"
#include "core/compile/compile_gate.h"
#include "core/compile/html5_compile.h"
#include "core/document/project_file.h"
#include "core/frame/paths.h"
#include "core/preview/preview_page.h"

namespace zm {
namespace {

void Tell(Prompts& prompts, const std::string& text) {
  prompts.Message(MakeMessage(kPreviewTitle, text, MessageIcon::Exclamation));
}

// The compile's own question when the checker finds errors; true to go on.
bool AcceptErrors(const CheckReport& report, Prompts& prompts) {
  if (report.errors == 0) return true;
  const Finding* first = nullptr;
  for (const Finding& f : report.findings)
    if (f.severity == Severity::Error && (!first || (first->region == 0 && f.region > 0))) first = &f;
  const std::string where = first->region > 0 ? "region " + std::to_string(first->region) + ", " : std::string();
  return prompts.Message(MakeMessage(kPreviewTitle,
                                     "Some areas cannot be used in a browser (first: " + where + first->message +
                                         "). Preview anyway?",
                                     MessageIcon::Exclamation, MessageButtons::YesNo)) == MessageAnswer::Yes;
}

}  // namespace

bool PreviewInBrowser(Document& doc, const Settings& settings, Prompts& prompts, PreviewFolder& folder,
                      BrowserPort& browser, std::optional<PixelSize> image_size) {
  if (RefuseWithoutImage(doc, prompts)) return false;
  const WebForm form = settings.client_output;
  // The compile's own gate: what would refuse the compile refuses the preview.
  const OutputForm gate_form = form == WebForm::Classic ? OutputForm::Classic : OutputForm::Web;
  if (const auto found = GateFindings(doc.store, doc.props, gate_form); !found.empty()) {
    Tell(prompts, EditorRefusal(found.front(), gate_form));
    return false;
  }
  const std::string image_name = LocalFileName(doc.image_path);
  std::string compiled;
  // The classic form goes straight to the writer; only the HTML5 forms face the checker's
  // question.
  if (form == WebForm::Classic) {
    compiled = WriteClientSide(doc.store, doc.props, image_name).text;
  } else {
    if (!AcceptErrors(CheckImagemap(doc.store, doc.props, image_size, OutputForm::Web), prompts)) return false;
    const std::optional<std::string> text = WriteWebForm(form, doc, image_size);
    // An empty result is taken to mean the image size is unknown.
    if (!text) {
      Tell(prompts, "The size of the image is not known, so the SVG overlay cannot be written.");
      return false;
    }
    compiled = *text;
  }

  std::string why;
  const std::string dir = folder.Ensure(&why);
  const std::string page = dir + "/" + kPreviewPageName;
  // The picture goes in before the page, and an empty dir stops at once, so the page path built
  // from it is never used.
  if (dir.empty() || !PlacePicture(doc.image_path, dir, image_name, &why) ||
      !WriteFileAtomically(page, PreviewPage(form, compiled, image_name), &why)) {
    // A reason ending in a period loses it, so "No space left on device." gives "The preview could
    // not be written: No space left on device."
    if (!why.empty() && why.back() == '.') why.pop_back();
    Tell(prompts, "The preview could not be written" + (why.empty() ? std::string() : ": " + why) + ".");
    return false;
  }
  if (!browser.OpenPage(page)) {
    Tell(prompts, "No web browser could be asked to show the preview (" + page + ").");
    return false;
  }
  return true;
}

}  // namespace zm
