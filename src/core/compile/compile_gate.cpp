/*
 * Finds what an output form cannot hold in a document and turns each finding into refusal text.
 * GateFindings walks the drawable regions in store order and hands each written value to a Gate,
 * which adds one finding for each rule broken. It then checks whichever property the form writes:
 * the map name for HTML, the default URL for map files. EditorRefusal and CommandLineRefusal
 * phrase the same finding for the editor and for the command line. RefuseAtGate shows only the
 * first finding and sets cancel_flag.
 */
#include "core/compile/compile_gate.h"

#include "core/compile/control_characters.h"
#include "core/compile/number_forms.h"

namespace zm {
namespace {

constexpr const char* kNotCompiledTitle = "ImageMap code not compiled.";
constexpr const char* kDoubleQuote = "a double quote (\")";

bool WritesHtml(OutputForm form) { return form == OutputForm::Classic || form == OutputForm::Web; }
bool WritesMapFile(OutputForm form) {
  return form == OutputForm::Ncsa || form == OutputForm::Cern || form == OutputForm::Apache;
}

// "HTML" or "map file": what a value would break.
const char* Compiled(OutputForm form) { return WritesHtml(form) ? "HTML" : "map file"; }

class Gate {
 public:
  explicit Gate(OutputForm form) : form_(form) {}

  // One value the form writes: a control character splits its line in
  // every form but the Apache dialect's; a '"' ends the classic HTML's
  // attribute or, in a map file, starts menu text.
  void Value(int region, const char* field, const std::string& value) {
    // Region 0 stands for an imagemap property: region 3's URL reads "Region 3's URL", and the map
    // name reads "The map name". The variable own is the lower-case phrase used in the checker's
    // message.
    const std::string whose = region > 0 ? "Region " + std::to_string(region) + "'s " + field : std::string("The ") + field;
    const std::string own = std::string("the ") + field;
    if (form_ != OutputForm::Apache) {
      if (auto c = FirstControlCharacter(value)) Add(GateRule::ControlCharacter, region, "E5", own + " holds " + *c, whose + " holds " + *c);
    }
    // A quote is allowed only in the Web form, which escapes it. One value can give both a
    // control-character finding and a quote finding.
    if (form_ != OutputForm::Web && value.find('"') != std::string::npos) {
      Add(GateRule::DoubleQuote, region, "E6",
          own + " holds " + kDoubleQuote + ", which would break the compiled " + Compiled(form_) +
              "; the HTML5 output escapes it",
          whose + " holds " + kDoubleQuote);
    }
  }

  // NCSA and CERN write coordinates without a sign and clip rectangles and
  // polygons to the picture; a circle cannot be clipped without moving it.
  void Circle(int region, const RegionRecord& r) {
    const CirclePixels c = CircleToPixels(r);
    // A centre on the picture's edge, at 0, passes. Only a negative coordinate is refused, and the
    // text names the side it lies on.
    if (c.cx >= 0 && c.cy >= 0) return;
    const std::string where = c.cx < 0 && c.cy < 0 ? "left of and above the picture"
                              : c.cx < 0           ? "left of the picture"
                                                   : "above the picture";
    Add(GateRule::CircleCentre, region, "E7",
        "a circle whose centre lies " + where + ", which a map file cannot hold",
        "Region " + std::to_string(region) + " is a circle whose centre lies " + where);
  }

  std::vector<GateFinding> findings;

 private:
  void Add(GateRule rule, int region, const char* code, std::string message, std::string subject) {
    // Every finding is an error carrying its code (E5, E6 or E7) and its region number, which is 0
    // for a property.
    findings.push_back({rule, Finding{region, Severity::Error, code, std::move(message), {}}, std::move(subject)});
  }

  OutputForm form_;
};

}  // namespace

std::vector<GateFinding> GateFindings(const RegionStore& store, const ImagemapProperties& props, OutputForm form) {
  // The Unchecked form has no rules, so it never gives a finding.
  if (form == OutputForm::Unchecked) return {};
  Gate gate(form);
  for (int i = 1; i <= store.count(); ++i) {
    const RegionRecord& r = store.region(i);
    // The writers leave out regions of any other kind.
    if (r.kind != kKindRectangle && r.kind != kKindCircle && r.kind != kKindPolygon) continue;
    // Only the NCSA and CERN forms have a circle's centre checked.
    if (r.kind == kKindCircle && (form == OutputForm::Ncsa || form == OutputForm::Cern)) gate.Circle(i, r);
    gate.Value(i, "URL", r.url);
    // Targets are written only into HTML, so the map file forms skip them.
    if (WritesHtml(form)) gate.Value(i, "target", r.target);
  }
  if (WritesHtml(form)) gate.Value(0, "map name", props.map_name);
  if (WritesMapFile(form)) gate.Value(0, "default URL", props.default_URL);
  return std::move(gate.findings);
}

std::string EditorRefusal(const GateFinding& g, OutputForm form) {
  switch (g.rule) {
    case GateRule::ControlCharacter:
      return g.subject + ", which would break the compiled " + Compiled(form) + ". Please change it and compile again.";
    case GateRule::DoubleQuote:
      return g.subject + ", which would break the compiled " + Compiled(form) +
             ". Please change it, or use File > Compile HTML5..., whose output escapes it.";
    case GateRule::CircleCentre:
      return g.subject + ", which a map file cannot hold. Please move it and compile again.";
  }
  return g.subject;
}

std::string CommandLineRefusal(const GateFinding& g, OutputForm form) {
  std::string what = g.subject;
  // In the editor the subject starts a sentence, but on the command line it follows a colon. An
  // ASCII capital at the start is therefore lowered, so "Region 3's URL" becomes "region 3's URL".
  if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z') what[0] = static_cast<char>(what[0] - 'A' + 'a');
  switch (g.rule) {
    // A control character's subject already names the character it holds, so nothing is added.
    case GateRule::ControlCharacter: return what;
    case GateRule::DoubleQuote:
      return what + ", which would break the compiled " + Compiled(form) + "; the html5 format escapes it";
    case GateRule::CircleCentre: return what + ", which a map file cannot hold";
  }
  return what;
}

bool RefuseAtGate(Document& doc, OutputForm form, Prompts& prompts) {
  const std::vector<GateFinding> found = GateFindings(doc.store, doc.props, form);
  if (found.empty()) return false;
  prompts.Message(MakeMessage(kNotCompiledTitle, EditorRefusal(found.front(), form), MessageIcon::Exclamation));
  doc.cancel_flag = true;
  return true;
}

}  // namespace zm
