#include "frontend/flood_fill.h"

#include <vector>

#include "frontend/colors.h"

namespace frontend {
namespace {

// Marks the region of pixels for which `inside(rgb)` holds, connected to the
// seed, with a scanline walk. Returns an empty mask when the seed is outside.
template <class Inside>
std::vector<unsigned char> regionMask(const QImage& image, int x0, int y0, Inside inside) {
  const int w = image.width(), h = image.height();
  std::vector<unsigned char> mask;
  if (x0 < 0 || y0 < 0 || x0 >= w || y0 >= h) return mask;
  if (!inside(image.pixel(x0, y0) & 0xFFFFFF)) return mask;
  mask.assign(static_cast<std::size_t>(w) * h, 0);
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
  return mask;
}

unsigned toRgb(int bgr) {
  return toQColor(bgr).rgb();
}

}  // namespace

void floodFillToBorder(QImage& image, int x, int y, int fillColor, int borderColor) {
  const unsigned border = toRgb(borderColor) & 0xFFFFFF;
  const auto mask = regionMask(image, x, y, [border](unsigned rgb) { return rgb != border; });
  if (mask.empty()) return;
  const unsigned fill = toRgb(fillColor);
  const int w = image.width();
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < w; ++i)
      if (mask[static_cast<std::size_t>(j) * w + i]) image.setPixel(i, j, fill);
}

void hatchRegion(QImage& image, int x, int y, int hatchColor, bool toBorder, int borderColor) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  std::vector<unsigned char> mask;
  if (toBorder) {
    const unsigned border = toRgb(borderColor) & 0xFFFFFF;
    mask = regionMask(image, x, y, [border](unsigned rgb) { return rgb != border; });
  } else {
    const unsigned surface = image.pixel(x, y) & 0xFFFFFF;
    mask = regionMask(image, x, y, [surface](unsigned rgb) { return rgb == surface; });
  }
  if (mask.empty()) return;
  const unsigned hatch = toRgb(hatchColor);
  const int w = image.width();
  for (int j = 0; j < image.height(); ++j)
    for (int i = 0; i < w; ++i)
      if (mask[static_cast<std::size_t>(j) * w + i] &&
          ((i + j) % 8 == 0 || (i - j + 8 * w) % 8 == 0))
        image.setPixel(i, j, hatch);
}

}  // namespace frontend
