// Bringing a PNG to 320x200.
//
// The image is stretched to fill the frame (mode 13h shows its 320x200 pixels on a 4:3 screen,
// so a 4:3 image such as 640x480 keeps its proportions on screen). Each axis is resampled on
// its own: an axis that shrinks averages the source pixels each target pixel covers (box filter,
// weighted by the covered length); an axis that grows interpolates linearly between pixel centres.
// Transparent pixels are laid over black first.
#pragma once

#include "tools/picture/image.h"

namespace picture {

RgbaImage over_black(const RgbaImage& image);
RgbaImage resample(const RgbaImage& image, int width, int height);
// Nearest neighbour, for images whose values are indices.
IndexedImage resample_nearest(const IndexedImage& image, int width, int height);

}  // namespace picture
