// The rules of frmAddURL, the dialog that asks for the URL and target of a
// region just drawn. The Qt dialog binds its widgets to this model.
#pragma once
#include <string>
#include <string_view>

#include "core/document/region_store.h"
#include "core/frame/prompts.h"

namespace zm {

inline constexpr const char* kAddUrlCaption = "Add hotspot URL";
inline constexpr const char* kAddUrlExplanation =
    "Enter the name of the URL (hypertext link) for this area. "
    "A link to another web page must begin with the http:// prefix. "
    "The optional target field specifies the target frame for this particular URL link.";
inline constexpr const char* kAddUrlEmptyTitle = "URL not entered";
inline constexpr const char* kAddUrlEmptyText = "Please enter a URL";

class AddUrlModel : public DialogModel {
 public:
  enum class Outcome { Open, Ok, Cancel };

  AddUrlModel(Document& doc, Prompts& prompts) : doc_(doc), prompts_(prompts) {}
  std::string_view Name() const override { return "frmAddURL"; }

  // Fields; both start empty at every showing.
  std::string txtURL;
  std::string txtTarget;

  // OK: refuses an empty URL (message, focus back to txtURL, stays open);
  // otherwise hands URL and target over, marks the document changed and
  // uncompiled, clears cancel_flag. True when the dialog closes.
  bool Ok();
  // Cancel, Esc or the window frame: cancel_flag set.
  void Cancel();
  // Picture1: browse for a page; its File:/// URL replaces txtURL.
  void Browse();

  Outcome outcome() const { return outcome_; }
  // Object name of the field that gets the focus back after a refusal.
  const std::string& focus_field() const { return focus_field_; }

 private:
  Document& doc_;
  Prompts& prompts_;
  Outcome outcome_ = Outcome::Open;
  std::string focus_field_;
  std::string browse_file_name_;  // the dialog's own file name, kept between browses
};

}  // namespace zm
