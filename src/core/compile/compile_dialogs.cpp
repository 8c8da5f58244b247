/*
 * Models the client-side and server-side option dialogs. Load copies the document's values into
 * fields, and the server side also takes defaults from the settings. Ok checks the one required
 * field, and Store writes the fields back after OK. The image tag attributes travel through
 * ImageTagFields by way of TagFrom and StoreTag. AskMapName drives the whole client-side sequence
 * and sets cancel_flag when the dialog does not end with OK.
 */
#include "core/compile/compile_dialogs.h"

namespace zm {
namespace {

ImageTagFields TagFrom(const ImagemapProperties& p) {
  return {p.img_alt_description, p.img_border_width, p.img_horz_space, p.img_vert_space, p.img_alignment};
}

void StoreTag(const ImageTagFields& t, ImagemapProperties& p) {
  p.img_alt_description = t.alt_description;
  p.img_border_width = t.border_width;
  p.img_horz_space = t.horz_space;
  p.img_vert_space = t.vert_space;
  p.img_alignment = t.alignment;
}

// A refusal carries a plain OK message without an icon, together with the object name of the field
// that should take the focus.
Refusal MissingField(std::string title, std::string text, std::string focus) {
  MessageRequest m;
  m.title = std::move(title);
  m.text = std::move(text);
  m.icon = MessageIcon::None;
  m.buttons = MessageButtons::Ok;
  return {m, std::move(focus)};
}

}  // namespace

void MapNameModel::Load(const Document& doc) {
  map_name = doc.props.map_name;
  tag = TagFrom(doc.props);
  focus = "txtMapName";
  outcome = DialogOutcome::Open;
}

std::optional<Refusal> MapNameModel::Ok() {
  // Only an empty text counts as missing; spaces are a name.
  if (map_name.empty()) {
    focus = "txtMapName";
    return MissingField("Map Name", "Please enter a Map Name", focus);
  }
  outcome = DialogOutcome::Ok;
  return std::nullopt;
}

bool MapNameModel::PressOk(Prompts& prompts) {
  auto refusal = Ok();
  if (refusal) prompts.Message(refusal->message);
  return !refusal;
}

void MapNameModel::Store(Document& doc) const {
  doc.props.map_name = map_name;
  StoreTag(tag, doc.props);
  doc.cancel_flag = false;
  // Storing always marks the image dirty, even when no value changed.
  doc.image_dirty = true;
}

bool AskMapName(Document& doc, Prompts& prompts) {
  MapNameModel dialog;
  dialog.Load(doc);
  prompts.RunDialog(dialog);
  if (dialog.outcome != DialogOutcome::Ok) {
    doc.cancel_flag = true;
    return false;
  }
  dialog.Store(doc);
  return true;
}

bool RefuseWithoutImage(Document& doc, Prompts& prompts) {
  // cancel_flag is cleared before the image check, so it is false on return whenever an image is
  // loaded.
  doc.cancel_flag = false;
  if (doc.image_loaded) return false;
  prompts.Message(MakeMessage("No Map Defined", "Please create a map to compile...", MessageIcon::Exclamation));
  return true;
}

void ServerSideModel::Load(const Document& doc, const Settings& settings) {
  default_url = doc.props.default_URL;
  // An empty script path falls back to the settings' default. A server_format of -1 takes the
  // settings' default format, and any value other than 1 becomes 0 (NCSA).
  script_path = doc.props.script_path.empty() ? settings.default_script_path : doc.props.script_path;
  int chosen = doc.server_format == -1 ? settings.default_server_format : doc.server_format;
  server_format = chosen == 1 ? 1 : 0;
  tag = TagFrom(doc.props);
  focus = "txtDefault";
  outcome = DialogOutcome::Open;
}

std::optional<Refusal> ServerSideModel::Ok() {
  if (default_url.empty()) {
    focus = "txtDefault";
    return MissingField("Default URL", "Please enter a Default URL", focus);
  }
  outcome = DialogOutcome::Ok;
  return std::nullopt;
}

bool ServerSideModel::PressOk(Prompts& prompts) {
  auto refusal = Ok();
  if (refusal) prompts.Message(refusal->message);
  return !refusal;
}

void ServerSideModel::Store(Document& doc) const {
  doc.props.default_URL = default_url;
  doc.server_format = server_format;
  StoreTag(tag, doc.props);
  doc.props.script_path = script_path;
  doc.image_dirty = true;
  doc.cancel_flag = false;
}

}  // namespace zm
