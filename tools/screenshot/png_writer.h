// RGB images to PNG files.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/text/cell_renderer.h"

namespace shot {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The PNG file of `image`. Throws PngError.
std::string encode_png(const text::Image& image);

// Writes it to `path` ("-": standard output). Throws PngError.
void write_png(const text::Image& image, const std::string& path);

}  // namespace shot
