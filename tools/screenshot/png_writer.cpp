/*
 * Encodes a rendered RGB image as a PNG in memory and optionally writes it out, reporting failures
 * as PngError.
 */
#include "tools/screenshot/png_writer.h"

#include <png.h>

#include <cstring>
#include <iostream>
#include <string>

#include "tools/cli/files.h"
#include "tools/png/png_image.h"

namespace shot {

// encode_png hands the pixel array to libpng as raw bytes, so padding in Rgb would shift every
// colour after the first pixel.
static_assert(sizeof(text::Rgb) == 3, "pixels are written as packed RGB rows");

std::string encode_png(const text::Image& image) {
    png::Image png;
    png.get()->width = static_cast<png_uint_32>(image.width);
    png.get()->height = static_cast<png_uint_32>(image.height);
    png.get()->format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    const void* pixels = image.pixels.data();
    // The first call measures and the second fills the buffer, after which the string is cut to
    // the bytes written.
    if (!png_image_write_to_memory(png.get(), nullptr, &size, 0, pixels, 0, nullptr))
        throw PngError(std::string("cannot encode the PNG: ") + png.get()->message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(png.get(), bytes.data(), &size, 0, pixels, 0, nullptr))
        throw PngError(std::string("cannot encode the PNG: ") + png.get()->message);
    bytes.resize(size);
    return bytes;
}

void write_png(const text::Image& image, const std::string& path) {
    const std::string bytes = encode_png(image);
    try {
        cli::write_output(path, bytes, std::cout);
    } catch (const cli::FileError& e) {
        // File errors are rethrown so that callers handle one type for encoding and writing.
        throw PngError(e.what());
    }
}

}  // namespace shot
