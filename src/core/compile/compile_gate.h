// The compile gate: what in the document's values or shapes an output form
// cannot hold. Every compile (the Compile button, File > Compile HTML5 and
// Compile Responsive, zonemark-compile) is refused on its first finding,
// and the checker lists them all as errors, so a check fails where a
// compile would.
#pragma once
#include <string>
#include <vector>

#include "core/check/finding.h"
#include "core/document/region_store.h"
#include "core/frame/prompts.h"

namespace zm {

// What a compile writes, as far as the gate cares.
enum class OutputForm {
  Classic,    // the client-side HTML: values written as typed
  Web,        // HTML5, the rescaling map, the SVG overlay: values escaped
  Ncsa,       // the editor's map files: one line per region
  Cern,
  Apache,     // the mod_imagemap dialect, which escapes control characters
  Unchecked,  // the anchor snippet and the project files
};

enum class GateRule {
  ControlCharacter,  // E5: a line break or other control character splits a line or the page
  DoubleQuote,       // E6: a '"' ends the attribute or starts a map file's menu text
  CircleCentre,      // E7: a map file has no sign for a centre left of or above the picture
};

struct GateFinding {
  GateRule rule = GateRule::ControlCharacter;
  Finding finding;      // an error, as the checker lists it
  std::string subject;  // "Region 3's URL holds a line feed (0x0A)": a sentence without its full stop
};

// Every finding for `form`: region by region in store order (regions of
// kinds that are not written are left out), then the imagemap's properties.
std::vector<GateFinding> GateFindings(const RegionStore& store, const ImagemapProperties& props, OutputForm form);

// The editor's message text for a refusal.
std::string EditorRefusal(const GateFinding& g, OutputForm form);
// The command line's reason, to follow "cannot compile 'FILE': " (no full stop).
std::string CommandLineRefusal(const GateFinding& g, OutputForm form);

// The editor's gate: on a finding shows "ImageMap code not compiled." with
// the first one, sets cancel_flag and gives true; nothing is copied or written.
bool RefuseAtGate(Document& doc, OutputForm form, Prompts& prompts);

}  // namespace zm
