// PNG files in and out (libpng's simplified API). Every error names the file.
#pragma once

#include <string>

#include "tools/picture/image.h"

namespace picture {

// Any PNG, as RGBA.
RgbaImage read_png_rgba(const std::string& path);
// A colour-mapped (palette) PNG with its indices and palette exactly as stored.
IndexedImage read_png_indexed(const std::string& path);

void write_png_rgba(const std::string& path, const RgbaImage& image);
void write_png_indexed(const std::string& path, const IndexedImage& image);

}  // namespace picture
