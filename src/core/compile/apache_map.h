// Geometry for the Apache map dialect: polygons clipped to the image's
// quadrant (x >= 0, y >= 0), self-intersection test, URL spelling.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/compile/number_forms.h"

namespace zm {

// Clips a closed outline to x >= 0 and y >= 0. Points where an edge crosses
// an axis are rounded to whole pixels (halves to even). Consecutive equal
// points are merged. Winding numbers inside the quadrant are kept.
std::vector<PointPixels> ClipToQuadrant(const std::vector<PointPixels>& outline);

// False when all points of the outline lie on one line (or there are fewer
// than three): such an outline covers no area.
bool HasArea(const std::vector<PointPixels>& outline);

// True when two edges of the closed outline that are not neighbours touch or
// cross (or neighbours overlap along a line).
bool SelfIntersects(const std::vector<PointPixels>& outline);

// The URL as mod_imagemap must see it: blanks around it trimmed, blanks and
// control characters inside written as %XX. Empty when the URL is blank.
std::string ApacheUrl(std::string_view url);

}  // namespace zm
