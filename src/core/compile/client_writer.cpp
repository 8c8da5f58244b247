/*
 * Builds the client-side HTML for a document: the IMG tag with USEMAP, the credit and address
 * comments, then a MAP block with one AREA line per drawable region. WriteClientSide first passes
 * every text it will write to NoteUnencodable, which keeps only the first problem in
 * encoding_error, and the text is still produced in full. ShapePart turns each region into its
 * shape and coordinates; a kind it does not handle gives an empty part, and that region is
 * skipped.
 */
#include "core/compile/client_writer.h"

#include "core/compile/number_forms.h"

namespace zm {

std::string ImageTagAttributes(const ImagemapProperties& props) {
  std::string s;
  if (!props.img_alt_description.empty()) s += " ALT=\"" + props.img_alt_description + "\"";
  if (!props.img_horz_space.empty()) s += " HSPACE=" + props.img_horz_space;
  if (!props.img_vert_space.empty()) s += " VSPACE=" + props.img_vert_space;
  // BORDER is the one attribute always written: an empty width gives " BORDER=0", and a width of
  // "2" gives " BORDER=2".
  s += " BORDER=" + (props.img_border_width.empty() ? std::string("0") : props.img_border_width);
  if (!props.img_alignment.empty()) s += " ALIGN=" + props.img_alignment;
  return s;
}

namespace {

// The shape part of one AREA line; empty for a kind that draws nothing.
std::string ShapePart(const RegionRecord& r) {
  switch (r.kind) {
    case kKindRectangle: {
      RectanglePixels p = RectangleToPixels(r);
      // Browsers read negative coordinates, so x keeps its sign here.
      return "<AREA SHAPE=RECT COORDS=\"" + SignedBareForm(p.x1) + "," + SpacedForm(p.y1) + "," +
             SignedBareForm(p.x2) + "," + SpacedForm(p.y2) + "\"";
    }
    case kKindCircle: {
      CirclePixels c = CircleToPixels(r);
      return "<AREA SHAPE=CIRCLE COORDS=\"" + SpacedForm(c.cx) + "," + SpacedForm(c.cy) + "," +
             SpacedForm(c.r) + "\"";
    }
    case kKindPolygon: {
      std::vector<PointPixels> pts = OutlineToPixels(r);
      std::string list;
      // Each point is followed by a comma, then the first point is repeated without one, which
      // closes the outline: points (1,2) and (3,4) give the list 1,2,3,4,1,2 in SpacedForm's
      // spelling. An outline with no points gives COORDS="".
      for (const PointPixels& p : pts) list += SpacedForm(p.x) + "," + SpacedForm(p.y) + ",";
      if (!pts.empty()) {
        list += SpacedForm(pts[0].x) + "," + SpacedForm(pts[0].y);
      }
      return "<AREA SHAPE=POLYGON COORDS=\"" + list + "\"";
    }
    default:
      return {};
  }
}

}  // namespace

CompileText WriteClientSide(const RegionStore& store, const ImagemapProperties& props,
                            const std::string& image_file_name) {
  CompileText out;
  // Checks come before writing. Once err is set, later calls leave it alone, so the message names
  // the first failing value in this order.
  std::string* err = &out.encoding_error;
  NoteUnencodable(image_file_name, "image file name", err);
  NoteUnencodable(props.map_name, "map name", err);
  NoteUnencodable(props.img_alt_description, "alternate description", err);
  NoteUnencodable(props.img_horz_space, "horizontal spacing", err);
  NoteUnencodable(props.img_vert_space, "vertical spacing", err);
  NoteUnencodable(props.img_border_width, "border width", err);
  NoteUnencodable(props.img_alignment, "alignment", err);

  const std::string crlf = "\r\n";
  std::string& t = out.text;
  t += "<IMG SRC=\"" + image_file_name + "\" USEMAP=\"#" + props.map_name + "\"" +
       ImageTagAttributes(props) + ">" + crlf;
  t += crlf;
  t += HtmlCreditComment() + crlf;
  t += HtmlAddressComment() + crlf;
  t += "<MAP NAME=\"" + props.map_name + "\">" + crlf;
  // Regions are numbered from 1 through count(), and the same number names a region in its
  // encoding message.
  for (int i = 1; i <= store.count(); ++i) {
    const RegionRecord& r = store.region(i);
    std::string shape = ShapePart(r);
    if (shape.empty()) continue;
    std::string region = "region " + std::to_string(i);
    NoteUnencodable(r.url, "URL of " + region, err);
    NoteUnencodable(r.target, "target of " + region, err);
    t += shape + " HREF=\"" + r.url + "\"";
    if (!r.target.empty()) t += " TARGET=\"" + r.target + "\"";
    t += ">" + crlf;
  }
  t += "</MAP>" + crlf;
  return out;
}

}  // namespace zm
