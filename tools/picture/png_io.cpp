/*
 * Moves pictures between PNG files and memory, as RGBA pixels or as palette indices. Reading takes
 * the whole file as bytes, checks signature and size in begin_read, then sets the wanted pixel
 * format, sizes the buffers from it and finishes the decode. Writing describes the pixels to
 * libpng, encodes them in memory and then hands the bytes to the output, so a failed encode leaves
 * that untouched. Failures from libpng and from file access both leave as ToolError.
 */
#include "tools/picture/png_io.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include <iostream>

#include "tools/cli/files.h"
#include "tools/picture/tool_error.h"
#include "tools/png/png_image.h"

namespace picture {
namespace {

// Far more than any picture needs; keeps a damaged or hostile header from asking for gigabytes.
constexpr png_uint_32 max_side = 8192;

// Copies libpng's own text into the message before throwing, since unwinding frees the image; a
// null `image` means libpng has nothing to add.
[[noreturn]] void fail(const std::string& path, const std::string& what, png_image* image) {
    std::string message = path + ": " + what;
    if (image && image->message[0]) message += " (" + std::string(image->message) + ")";
    throw ToolError(message);
}

void begin_read(png::Image& image, const std::string& bytes, const std::string& name) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        fail(name, "not a PNG file", nullptr);
    // libpng keeps a pointer to these bytes and copies nothing, so `bytes` must outlive the
    // finishing call in the caller.
    if (!png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size()))
        fail(name, "cannot read the PNG", image.get());
    // Refused before a caller sizes its buffers: a side of 8192 passes and may need 8192 x 8192 x
    // 4 = 268435456 bytes, 8193 fails.
    if (image->width > max_side || image->height > max_side)
        fail(name,
             "the image is " + std::to_string(image->width) + "x" + std::to_string(image->height) + ", larger than " +
                 std::to_string(max_side) + "x" + std::to_string(max_side),
             nullptr);
}

std::string read_bytes(const std::string& path) {
    try {
        // A PNG of the largest side read, 8192x8192, in the colours of a picture, compresses well below this.
        return cli::read_input(path, std::cin, {64 << 20, "a PNG file read here"});
    } catch (const cli::FileError& e) {
        throw ToolError(e.what());
    }
}

void write_bytes(const std::string& path, const std::string& bytes) {
    try {
        cli::write_output(path, bytes, std::cout);
    } catch (const cli::FileError& e) {
        throw ToolError(e.what());
    }
}

// The PNG file of `pixels` in the image's format.
std::string encode(png::Image& image, const void* pixels, const void* colormap, const std::string& path) {
    // With a null buffer the first call just reports the size needed; the second fills the buffer
    // and sets `size` to the bytes written. A row stride of 0 means rows are packed without gaps.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(image.get(), nullptr, &size, 0, pixels, 0, colormap))
        fail(path, "cannot write the PNG", image.get());
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(image.get(), bytes.data(), &size, 0, pixels, 0, colormap))
        fail(path, "cannot write the PNG", image.get());
    bytes.resize(size);
    return bytes;
}

}  // namespace

RgbaImage read_png_rgba(const std::string& path) { return decode_png_rgba(read_bytes(path), path); }

RgbaImage decode_png_rgba(const std::string& bytes, const std::string& path) {
    png::Image image;
    begin_read(image, bytes, path);
    // Set before PNG_IMAGE_SIZE, which computes from the format: 2x3 pixels of RGBA take 24 bytes.
    image->format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image->width);
    out.height = static_cast<int>(image->height);
    out.rgba.resize(PNG_IMAGE_SIZE(*image.get()));
    if (!png_image_finish_read(image.get(), nullptr, out.rgba.data(), 0, nullptr))
        fail(path, "cannot decode the PNG", image.get());
    return out;
}

IndexedImage read_png_indexed(const std::string& path) {
    const std::string bytes = read_bytes(path);
    png::Image image;
    begin_read(image, bytes, path);
    // Until it is overwritten below, the format describes the file itself, so this test must come
    // first.
    if (!(image->format & PNG_FORMAT_FLAG_COLORMAP)) fail(path, "not an indexed (palette) PNG", nullptr);
    image->format = PNG_FORMAT_RGBA_COLORMAP;
    IndexedImage out;
    out.width = static_cast<int>(image->width);
    out.height = static_cast<int>(image->height);
    out.indices.resize(PNG_IMAGE_SIZE(*image.get()));
    std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(*image.get()));
    if (!png_image_finish_read(image.get(), nullptr, out.indices.data(), 0, colormap.data()))
        fail(path, "cannot decode the PNG", image.get());
    // The colormap has four bytes a colour: entry 2 takes bytes 8 to 10, and its alpha, byte 11,
    // is dropped.
    out.palette.resize(image->colormap_entries);
    for (size_t i = 0; i < out.palette.size(); ++i)
        out.palette[i] = {colormap[4 * i], colormap[4 * i + 1], colormap[4 * i + 2]};
    return out;
}

void write_png_rgba(const std::string& path, const RgbaImage& picture) {
    png::Image image;
    image->width = static_cast<png_uint_32>(picture.width);
    image->height = static_cast<png_uint_32>(picture.height);
    image->format = PNG_FORMAT_RGBA;
    write_bytes(path, encode(image, picture.rgba.data(), nullptr, path));
}

void write_png_indexed(const std::string& path, const IndexedImage& picture) {
    png::Image image;
    image->width = static_cast<png_uint_32>(picture.width);
    image->height = static_cast<png_uint_32>(picture.height);
    image->format = PNG_FORMAT_RGB_COLORMAP;
    image->colormap_entries = static_cast<png_uint_32>(picture.palette.size());
    std::vector<png_byte> colormap;
    // Three bytes a colour, to match the PNG_FORMAT_RGB_COLORMAP set above.
    for (const Rgb& c : picture.palette) colormap.insert(colormap.end(), {c.r, c.g, c.b});
    write_bytes(path, encode(image, picture.indices.data(), colormap.data(), path));
}

}  // namespace picture
