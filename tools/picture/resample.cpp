/*
 * Scales pictures to a requested size, blending colours but never indices. For RGBA, resample
 * flattens transparency with over_black, has axis_taps work out which source pixels feed each
 * target position on either axis, then applies the horizontal weights into an intermediate buffer
 * and the vertical weights to that. Indexed pictures go through resample_nearest, which picks one
 * source pixel for each target pixel and keeps the palette.
 */
#include "tools/picture/resample.h"

#include <algorithm>
#include <cmath>

namespace picture {
namespace {

// One source position's share in a target position.
struct Tap {
    int source;
    double weight;
};

// For each target position along one axis, the source positions and their weights (summing to 1).
std::vector<std::vector<Tap>> axis_taps(int source_size, int target_size) {
    std::vector<std::vector<Tap>> taps(target_size);
    // Source pixels per target pixel: 640 to 320 gives 2, 100 to 200 gives 0.5.
    const double scale = static_cast<double>(source_size) / target_size;
    for (int t = 0; t < target_size; ++t) {
        std::vector<Tap>& list = taps[t];
        if (scale >= 1.0) {
            // Target pixel t covers the source span from begin to end. Shrinking 3 to 2 has scale
            // 1.5: target 0 covers 0 to 1.5, taking source 0 with weight 1/1.5 and source 1 with
            // 0.5/1.5. The bound on source_size stops a rounded-up end from reaching past the last
            // pixel.
            const double begin = t * scale, end = (t + 1) * scale;
            for (int s = static_cast<int>(std::floor(begin)); s < end && s < source_size; ++s) {
                const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
                if (covered > 0) list.push_back({s, covered / scale});
            }
        } else {
            // Aligns pixel centres, then clamps so the edges repeat instead of reading outside.
            // Growing 2 to 4, target 0 gives -0.25, clamped to 0; target 1 gives 0.25, so source 0
            // weighs 0.75 and source 1 weighs 0.25.
            const double centre = std::clamp((t + 0.5) * scale - 0.5, 0.0, source_size - 1.0);
            const int left = static_cast<int>(std::floor(centre));
            const double frac = centre - left;
            list.push_back({left, 1.0 - frac});
            if (frac > 0 && left + 1 < source_size) list.push_back({left + 1, frac});
        }
    }
    return taps;
}

}  // namespace

RgbaImage over_black(const RgbaImage& image) {
    RgbaImage out = image;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        const int alpha = out.rgba[i + 3];
        // Adding 127 rounds the division to nearest, and alpha 255 leaves the value unchanged. A
        // value of 200 at alpha 128 becomes 25727 / 255 = 100.
        for (int c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<std::uint8_t>((out.rgba[i + c] * alpha + 127) / 255);
        out.rgba[i + 3] = 255;
    }
    return out;
}

RgbaImage resample(const RgbaImage& image, int width, int height) {
    const RgbaImage flat = over_black(image);
    // Even at an unchanged size the flattened copy is returned, so the result is opaque either
    // way.
    if (image.width == width && image.height == height) return flat;
    const auto x_taps = axis_taps(image.width, width);
    const auto y_taps = axis_taps(image.height, height);
    // Rows first, into floats, then columns.
    std::vector<double> rows(static_cast<std::size_t>(width) * image.height * 3, 0.0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x)
            for (const Tap& tap : x_taps[x])
                for (int c = 0; c < 3; ++c)
                    rows[(static_cast<std::size_t>(y) * width + x) * 3 + c] +=
                        tap.weight * flat.rgba[(static_cast<std::size_t>(y) * image.width + tap.source) * 4 + c];
    RgbaImage out;
    out.width = width;
    out.height = height;
    // The fill value supplies the alpha; the loop below writes just the three colour bytes.
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (const Tap& tap : y_taps[y])
                    sum += tap.weight * rows[(static_cast<std::size_t>(tap.source) * width + x) * 3 + c];
                // Rounding happens once, here, since the row pass kept its fractions.
                out.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
            }
    return out;
}

IndexedImage resample_nearest(const IndexedImage& image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    IndexedImage out;
    out.width = width;
    out.height = height;
    out.palette = image.palette;
    out.indices.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Samples at the target pixel's centre: from 4 rows to 2, the rows taken are 1 and 3.
        const int sy = std::min(image.height - 1, static_cast<int>((y + 0.5) * image.height / height));
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(image.width - 1, static_cast<int>((x + 0.5) * image.width / width));
            out.indices[static_cast<std::size_t>(y) * width + x] =
                image.indices[static_cast<std::size_t>(sy) * image.width + sx];
        }
    }
    return out;
}

}  // namespace picture
