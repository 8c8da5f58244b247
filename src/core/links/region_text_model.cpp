/*
 * Backs the Region Text dialog: the fields load from a live region, Ok writes the trimmed texts
 * back only when they differ, and EditRegionText reports whether OK changed anything.
 */
#include "core/links/region_text_model.h"

#include "core/frame/text_encoding.h"

namespace zm {

RegionTextModel::RegionTextModel(Document& doc, int region) : doc_(doc), region_(region) {
  if (!doc_.store.IsLive(region_)) return;
  txtAlt = doc_.store.region(region_).alt;
  txtTitle = doc_.store.region(region_).title;
  lblRegion = RegionHeading(doc_, region_);
  extent = RegionExtentOf(doc_.store.region(region_));
}

void RegionTextModel::Ok() {
  outcome_ = Outcome::Ok;
  if (!doc_.store.IsLive(region_)) return;
  RegionRecord& r = doc_.store.region(region_);
  std::string alt = Utf8Left(txtAlt, kMaxRegionText), title = Utf8Left(txtTitle, kMaxRegionText);
  // The comparison uses the trimmed texts, so an over-long entry whose first kMaxRegionText
  // characters match the stored text counts as unchanged.
  changed_ = alt != r.alt || title != r.title;
  if (!changed_) return;
  r.alt = std::move(alt);
  r.title = std::move(title);
  doc_.image_dirty = true;
}

void RegionTextModel::Cancel() { outcome_ = Outcome::Cancel; }

bool EditRegionText(Document& doc, Prompts& prompts, int region) {
  if (!doc.store.IsLive(region)) return false;
  RegionTextModel model(doc, region);
  prompts.RunDialog(model);
  return model.outcome() == RegionTextModel::Outcome::Ok && model.changed();
}

}  // namespace zm
