/*
 * Holds frmRightClickInfo's field values: the constructor copies them from the document and
 * settings, Type records edits and whether they touch the map, and Ok writes every field back
 * while Cancel only raises the document's cancel_flag.
 */
#include "core/links/right_click_info_model.h"

namespace zm {

RightClickInfoModel::RightClickInfoModel(Document& doc, Settings& settings, int local_current_region)
    : doc_(doc), settings_(settings), local_current_region_(local_current_region) {
  // A server_format of -1 means the document has none of its own, so the settings' default is
  // shown; any nonzero value then shows as 1 (CERN).
  optFormat = doc_.server_format == -1 ? settings_.default_server_format : doc_.server_format;
  if (optFormat != 0) optFormat = 1;
  if (local_current_region_ != -1) {
    txtURL = doc_.region_URL;
    txtTarget = doc_.region_target;
  }
  txtMapName = doc_.props.map_name;
  txtDefault = doc_.props.default_URL;
  txtScriptPath = settings_.default_script_path;
  // Set last, so only edits made after loading can mark region_edited.
  dialog_ready_ = true;
}

void RightClickInfoModel::Type(Field field, const std::string& text) {
  if (this->text(field) == text) return;  // only a change counts as an edit
  switch (field) {
    case Field::URL:
    case Field::Target:
      // The region fields are disabled without a region.
      if (local_current_region_ == -1) return;
      (field == Field::URL ? txtURL : txtTarget) = text;
      break;
    case Field::MapName:
      txtMapName = text;
      break;
    case Field::Default:
      txtDefault = text;
      break;
    case Field::ScriptPath:
      txtScriptPath = text;
      return;  // the script path does not count as an edit
  }
  if (dialog_ready_) region_edited_ = true;
}

const std::string& RightClickInfoModel::text(Field field) const {
  switch (field) {
    case Field::URL: return txtURL;
    case Field::Target: return txtTarget;
    case Field::ScriptPath: return txtScriptPath;
    case Field::MapName: return txtMapName;
    case Field::Default: return txtDefault;
  }
  // Reached only for a value outside the enum; it falls back to the URL field.
  return txtURL;
}

void RightClickInfoModel::Ok() {
  doc_.server_format = optFormat == 0 ? 0 : 1;
  doc_.region_URL = txtURL;
  doc_.region_target = txtTarget;
  doc_.props.map_name = txtMapName;
  doc_.props.default_URL = txtDefault;
  settings_.default_script_path = txtScriptPath;
  if (region_edited_) doc_.image_dirty = true;
  // Ok clears cancel_flag and Cancel sets it, so the document also records how the dialog closed.
  doc_.cancel_flag = false;
  outcome_ = Outcome::Ok;
}

void RightClickInfoModel::Cancel() {
  doc_.cancel_flag = true;
  outcome_ = Outcome::Cancel;
}

}  // namespace zm
