#include "frontend/flood_fill.h"

#include <vector>

#include "frontend/colors.h"

namespace frontend {
namespace {

// One horizontal run of a region: pixels left..right of row y.
struct Span {
  int y, left, right;
};

// The region of pixels for which `inside(rgb)` holds, connected to the seed,
// found with a scanline walk, as its horizontal runs. Empty when the seed is
// outside the image or not inside. The work and the runs are proportional to
// the region, apart from one byte of marks per pixel.
template <class Inside>
std::vector<Span> regionSpans(const QImage& image, int x0, int y0, Inside inside) {
  const int w = image.width(), h = image.height();
  std::vector<Span> spans;
  if (x0 < 0 || y0 < 0 || x0 >= w || y0 >= h) return spans;
  if (!inside(image.pixel(x0, y0) & 0xFFFFFF)) return spans;
  std::vector<unsigned char> mask(static_cast<std::size_t>(w) * h, 0);
  auto at = [&](int x, int y) -> unsigned char& {
    return mask[static_cast<std::size_t>(y) * w + x];
  };
  auto ok = [&](int x, int y) { return !at(x, y) && inside(image.pixel(x, y) & 0xFFFFFF); };
  std::vector<std::pair<int, int>> stack{{x0, y0}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (!ok(x, y)) continue;
    int left = x, right = x;
    while (left > 0 && ok(left - 1, y)) --left;
    while (right < w - 1 && ok(right + 1, y)) ++right;
    for (int i = left; i <= right; ++i) at(i, y) = 1;
    spans.push_back({y, left, right});
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool good = ok(i, ny);
        if (good && !inRun) stack.push_back({i, ny});
        inRun = good;
      }
    }
  }
  return spans;
}

unsigned toRgb(int bgr) {
  return toQColor(bgr).rgb();
}

}  // namespace

void floodFillToBorder(QImage& image, int x, int y, int fillColor, int borderColor) {
  const unsigned border = toRgb(borderColor) & 0xFFFFFF;
  const auto spans = regionSpans(image, x, y, [border](unsigned rgb) { return rgb != border; });
  const unsigned fill = toRgb(fillColor);
  for (const Span& s : spans)
    for (int i = s.left; i <= s.right; ++i) image.setPixel(i, s.y, fill);
}

void hatchRegion(QImage& image, int x, int y, int hatchColor, bool toBorder, int borderColor) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  std::vector<Span> spans;
  if (toBorder) {
    const unsigned border = toRgb(borderColor) & 0xFFFFFF;
    spans = regionSpans(image, x, y, [border](unsigned rgb) { return rgb != border; });
  } else {
    const unsigned surface = image.pixel(x, y) & 0xFFFFFF;
    spans = regionSpans(image, x, y, [surface](unsigned rgb) { return rgb == surface; });
  }
  // All runs are found before any pixel changes, so the hatch cannot leak.
  const unsigned hatch = toRgb(hatchColor);
  const int w = image.width();
  for (const Span& s : spans)
    for (int i = s.left; i <= s.right; ++i)
      if ((i + s.y) % 8 == 0 || (i - s.y + 8 * w) % 8 == 0) image.setPixel(i, s.y, hatch);
}

}  // namespace frontend
