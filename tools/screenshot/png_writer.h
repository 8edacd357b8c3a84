// RGB images to PNG files.
#pragma once

#include <stdexcept>
#include <string>

#include "tools/screenshot/cell_renderer.h"

namespace shot {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PngError.
void write_png(const Image& image, const std::string& path);

}  // namespace shot
