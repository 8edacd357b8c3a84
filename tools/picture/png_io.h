// PNG files in and out (libpng's simplified API). Every error names the file; "-" is standard input or output.
#pragma once

#include <string>

#include "tools/picture/image.h"

namespace picture {

// Any PNG, as RGBA.
RgbaImage read_png_rgba(const std::string& path);
// The same from the bytes of a PNG file; `path` names it in messages.
RgbaImage decode_png_rgba(const std::string& bytes, const std::string& path);
// A colour-mapped (palette) PNG with its indices and palette exactly as stored.
IndexedImage read_png_indexed(const std::string& path);

void write_png_rgba(const std::string& path, const RgbaImage& image);
void write_png_indexed(const std::string& path, const IndexedImage& image);

}  // namespace picture
