// The Region Text dialog: a region's alternative text and tool tip, the
// texts the HTML5 output writes as its area's alt and title.
#pragma once
#include <string>
#include <string_view>

#include "core/canvas/region_table.h"
#include "core/document/region_store.h"
#include "core/frame/prompts.h"

namespace zm {

inline constexpr const char* kRegionTextCaption = "Region Text";
inline constexpr const char* kRegionTextAltLabel = "Alternative text:";
inline constexpr const char* kRegionTextTitleLabel = "Title (tool tip):";
// The undo step of a changed text, from the dialog or the regions panel.
inline constexpr const char* kRegionTextStep = "Region Text";

class RegionTextModel : public DialogModel {
 public:
  enum class Outcome { Open, Ok, Cancel };

  // Loads region `region`'s texts (empty fields for a region that is not live).
  RegionTextModel(Document& doc, int region);
  std::string_view Name() const override { return "frmRegionText"; }

  // Fields, UTF-8; OK keeps at most kMaxRegionText characters of each.
  std::string txtAlt;
  std::string txtTitle;
  // The first line: which region the texts are for (RegionHeading).
  std::string lblRegion;
  // Where that region lies (twips): the dialog opens beside it, not over it.
  RegionExtent extent;

  // OK: stores both texts in the region; image_dirty is set only when one
  // of them changed. Always closes.
  void Ok();
  void Cancel();

  Outcome outcome() const { return outcome_; }
  int region() const { return region_; }
  // OK changed a text.
  bool changed() const { return changed_; }

 private:
  Document& doc_;
  int region_;
  Outcome outcome_ = Outcome::Open;
  bool changed_ = false;
};

// Shows the dialog for `region` (nothing for a region that is not live).
// True when OK changed a text.
bool EditRegionText(Document& doc, Prompts& prompts, int region);

}  // namespace zm
