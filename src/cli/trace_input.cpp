/*
 * Builds a new document from a picture. The picture is read through the external reader and
 * traced, either as one shape at a pixel (--trace) or as every shape of one colour (--trace-all).
 * Each traced shape becomes a polygon region appended to the document's store. Each shape gets a
 * report line on err. Corner and region limits follow the output format.
 */
#include "cli/trace_input.h"

#include "cli/picture_reader.h"
#include "core/trace/traced_regions.h"
#include "core/trace/tracer.h"
#include "core/document/zon_fit.h"

namespace zm::cli {
namespace {

// The smallest shape size passed to TraceAll when no --min-size is given.
constexpr long long kDefaultMinSize = 16;

}  // namespace

std::optional<Document> TracePicture(const CliOptions& o, std::ostream& err) {
  const ReadPicture picture = ReadPictureFile(o.project);
  if (!picture.error.empty()) {
    err << "zonemark-compile: cannot read '" << o.project << "': " << picture.error << "\n";
    return std::nullopt;
  }
  const trace::RgbaPicture view{picture.width, picture.height, picture.rgba.data()};
  trace::TraceOptions options;
  // The option text is dereferenced without a check, so it must already parse within 0..255.
  if (o.tolerance) options.colour_tolerance = int(*ParseWhole(*o.tolerance, 0, 255));
  // A project bound for a .zon holds polygons of up to 100 corners and 100
  // regions; the JSON project and the web outputs take the store's limits.
  const bool zon = o.format == OutputFormat::Zon;
  options.max_corners = zon ? kZonMaxCorners : kMaxCorners;
  const int most_regions = zon ? kZonMaxRegions : kMaxRegions;
  std::vector<trace::TracedShape> shapes;
  // When --trace is absent, the other branch dereferences --trace-all, so one of the two must be
  // set.
  if (o.trace) {
    const auto [x, y] = *ParseTracePoint(*o.trace);
    // Pixels run from 0 to width-1. On a 640x480 picture, x = 640 is already refused.
    if (x >= picture.width || y >= picture.height) {
      err << "zonemark-compile: the pixel " << x << "," << y << " is outside the picture (" << picture.width << "x"
          << picture.height << "); nothing was traced.\n";
      return std::nullopt;
    }
    shapes.push_back(*trace::TraceAt(view, x, y, options));
  } else {
    const auto rgb = *ParseTraceColour(*o.trace_all);
    // Alpha 255 means only fully opaque pixels of that colour are matched.
    const trace::Rgba colour{std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]), 255};
    const long long min_size = o.min_size ? *ParseWhole(*o.min_size, 0, kMaxTraceMinSize) : kDefaultMinSize;
    shapes = trace::TraceAll(view, colour, min_size, options);
  }

  Document doc;
  doc.image_path = o.project;
  int kept = 0, left_out = 0;
  for (const trace::TracedShape& shape : shapes) {
    err << "zonemark-compile: traced at " << shape.top_left.x << "," << shape.top_left.y << ": " << shape.pixels
        << " pixels, " << shape.corners.size() << " corners";
    // The tracer reports a looser tolerance than the one requested when it had to simplify the
    // outline to stay within max_corners.
    if (shape.simplify_tolerance > options.simplify_tolerance)
      err << " (simplified to within " << shape.simplify_tolerance << " pixels to fit)";
    const std::optional<RegionRecord> region = trace::TracedRegion(shape);
    if (!region) {
      err << "; too small for a polygon, left out\n";
      continue;
    }
    PolygonOutline outline;
    outline.vertices = region->vertices;
    outline.last_vertex = region->last_vertex;
    // The count is checked first, so a .zon project stops at its own region limit even when the
    // store could hold more. Only these shapes count as left out; shapes too small for a polygon
    // are not counted.
    if (doc.store.count() >= most_regions || !doc.store.Append(*region, outline)) {
      err << "; the project is full, left out\n";
      ++left_out;
      continue;
    }
    ++kept;
    err << "\n";
  }
  if (left_out > 0) err << "zonemark-compile: warning: " << left_out << " shape(s) left out: a project holds at most " << most_regions << " regions.\n";
  // When every shape was too small or the project was full, no document is returned.
  if (kept == 0) {
    err << "zonemark-compile: nothing was traced in '" << o.project << "'.\n";
    return std::nullopt;
  }
  return doc;
}

}  // namespace zm::cli
