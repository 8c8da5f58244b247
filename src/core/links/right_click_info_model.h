// The rules of frmRightClickInfo: the current region's URL and target with
// the imagemap-wide properties. The Qt dialog binds its widgets to this model.
#pragma once
#include <string>
#include <string_view>

#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"

namespace zm {

inline constexpr const char* kRightClickCaption = "Zonemark Information";
inline constexpr const char* kRightClickExplanation =
    "Here is where to change information regarding the current hotspot region, and the imagemap overall. "
    "Not all information applies to all imagemap formats.";

class RightClickInfoModel : public DialogModel {
 public:
  enum class Outcome { Open, Ok, Cancel };
  enum class Field { URL, Target, ScriptPath, MapName, Default };

  // Fills the fields as the dialog opens: the region fields from region_URL
  // and region_target when local_current_region is not -1 (else empty and
  // disabled), the server format, map name, default URL and script path.
  RightClickInfoModel(Document& doc, Settings& settings, int local_current_region);
  std::string_view Name() const override { return "frmRightClickInfo"; }

  int local_current_region() const { return local_current_region_; }
  bool region_fields_enabled() const { return local_current_region_ != -1; }

  // The user edits a text field; marks region_edited except for the script path.
  void Type(Field field, const std::string& text);
  const std::string& text(Field field) const;
  // optFormat: 0 NCSA, 1 CERN.
  int optFormat = 0;

  // OK stores everything and sets image_dirty only when region_edited.
  void Ok();
  void Cancel();

  bool region_edited() const { return region_edited_; }
  bool dialog_ready() const { return dialog_ready_; }
  Outcome outcome() const { return outcome_; }

  std::string txtURL, txtTarget, txtScriptPath, txtMapName, txtDefault;

 private:
  Document& doc_;
  Settings& settings_;
  int local_current_region_;
  bool region_edited_ = false;
  bool dialog_ready_ = false;
  Outcome outcome_ = Outcome::Open;
};

}  // namespace zm
