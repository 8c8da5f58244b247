// Models of the three compile dialogs: frmFormatChoice (client or server
// side), frmMapName (client-side options) and frmServerSide (server-side
// options). They hold the fields and the OK/Cancel rules; the Qt dialogs only
// bind widgets to them.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"

namespace zm {

// The entries offered by the Alignment drop-down of both option dialogs.
inline constexpr std::array<std::string_view, 9> kAlignmentEntries = {
    "top", "left", "right", "texttop", "middle", "absmiddle", "baseline", "bottom", "absbottom"};

enum class DialogOutcome { Open, Ok, Cancel };

// What OK refuses: the message to show and the field that takes the focus.
struct Refusal {
  MessageRequest message;
  std::string focus;  // object name of the field
};

class FormatChoiceModel : public DialogModel {
 public:
  std::string_view Name() const override { return "frmFormatChoice"; }
  // The option whose index equals default_imgmap_format starts selected.
  void Load(const Settings& settings) { format = settings.default_imgmap_format == 1 ? 1 : 0; }
  void Ok() { outcome = DialogOutcome::Ok; }
  // Closing the window (there is no Cancel button).
  void Cancel() { outcome = DialogOutcome::Cancel; }

  int format = 0;  // 0 client side, 1 server side
  DialogOutcome outcome = DialogOutcome::Open;
};

// The image tag attributes both option dialogs edit.
struct ImageTagFields {
  std::string alt_description;
  std::string border_width;
  std::string horz_space;
  std::string vert_space;
  std::string alignment;
};

class MapNameModel : public DialogModel {
 public:
  std::string_view Name() const override { return "frmMapName"; }
  void Load(const Document& doc);
  // Refuses an empty map name; otherwise closes with OK.
  std::optional<Refusal> Ok();
  // Ok() with the refusal shown through `prompts`; true when accepted.
  bool PressOk(Prompts& prompts);
  void Cancel() { outcome = DialogOutcome::Cancel; }
  // OK's effect on the document: the six values, image_dirty, cancel_flag.
  void Store(Document& doc) const;

  std::string map_name;
  ImageTagFields tag;
  std::string focus = "txtMapName";
  DialogOutcome outcome = DialogOutcome::Open;
};

// The map name dialog for a client-side compile: Load, run, Store on OK.
// False on Cancel, with cancel_flag set.
bool AskMapName(Document& doc, Prompts& prompts);

// Clears cancel_flag; without an image shows "No Map Defined" and returns
// true: nothing can be compiled.
bool RefuseWithoutImage(Document& doc, Prompts& prompts);

class ServerSideModel : public DialogModel {
 public:
  std::string_view Name() const override { return "frmServerSide"; }
  void Load(const Document& doc, const Settings& settings);
  // Refuses an empty default URL; otherwise closes with OK.
  std::optional<Refusal> Ok();
  bool PressOk(Prompts& prompts);
  void Cancel() { outcome = DialogOutcome::Cancel; }
  void Store(Document& doc) const;

  std::string default_url;
  std::string script_path;
  int server_format = 0;  // 0 NCSA, 1 CERN
  ImageTagFields tag;
  std::string focus = "txtDefault";
  DialogOutcome outcome = DialogOutcome::Open;
};

}  // namespace zm
