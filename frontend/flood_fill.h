#pragma once
// Flood fill written over the pixels of an image (the window canvas has no
// fill primitive of its own here). Regions are 4-connected. Colours are
// 0x00BBGGRR values, compared without the alpha byte.
//
// Two region rules, as the drawing needs them:
//  - up to a border: every pixel reachable from the seed without crossing a
//    pixel of the border colour;
//  - a surface: every pixel reachable from the seed that has the seed's colour.
// The region is found first and painted afterwards, so a fill colour equal to
// the border or surface colour cannot make the fill run forever.
#include <QImage>

namespace frontend {

/// Solid fill up to the border colour. Nothing happens when the seed is
/// outside the image or lies on the border colour.
void floodFillToBorder(QImage& image, int x, int y, int fillColor, int borderColor);

/// Diagonal-cross hatch (lines 8 pixels apart) over a region; the pixels
/// between the hatch lines keep their colour. `toBorder` chooses the rule:
/// true = up to `borderColor`, false = the surface of the seed's colour.
void hatchRegion(QImage& image, int x, int y, int hatchColor, bool toBorder, int borderColor);

}  // namespace frontend
