/*
 * Carries out the OK, Cancel and Browse actions of the add-URL dialog. OK and Cancel write the
 * outcome into the shared Document, and Prompts supplies the message box and the file dialog.
 */
#include "core/links/add_url_model.h"

#include "core/links/file_url.h"

namespace zm {

bool AddUrlModel::Ok() {
  if (txtURL.empty()) {
    MessageRequest m;
    m.title = kAddUrlEmptyTitle;
    m.text = kAddUrlEmptyText;
    m.icon = MessageIcon::Exclamation;
    prompts_.Message(m);
    focus_field_ = "txtURL";
    return false;
  }
  // The document is changed only on an accepted, non-empty URL; a refusal leaves it untouched.
  doc_.region_URL = txtURL;
  doc_.region_target = txtTarget;
  doc_.image_dirty = true;
  doc_.not_compiled = true;
  doc_.cancel_flag = false;
  outcome_ = Outcome::Ok;
  return true;
}

void AddUrlModel::Cancel() {
  doc_.cancel_flag = true;
  outcome_ = Outcome::Cancel;
}

void AddUrlModel::Browse() {
  // The file dialog reopens at the last name chosen. Dismissing it changes nothing, and an empty
  // name keeps the current txtURL.
  auto chosen = prompts_.FileDialog(LinkedPageDialog(browse_file_name_));
  if (!chosen) return;
  browse_file_name_ = chosen->file_name;
  if (chosen->file_name.empty()) return;
  txtURL = FileUrlFromDialog(chosen->file_name, chosen->file_title);
}

}  // namespace zm
