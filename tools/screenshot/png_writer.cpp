#include "tools/screenshot/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace shot {

static_assert(sizeof(Rgb) == 3, "pixels are written as packed RGB rows");

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct PngFailure {
    char message[200] = "";
};

// libpng reports errors here and then leaves through the jump buffer.
void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}
void on_png_warning(png_structp, png_const_charp) {}

// Everything that can jump back sits in here, with nothing to destroy on the way.
bool write_rows(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void write_png(const Image& image, const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw PngError(path + ": cannot create: " + std::strerror(errno));

    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    if (!png) throw PngError(path + ": out of memory");
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(
            reinterpret_cast<const png_byte*>(image.pixels.data() + static_cast<std::size_t>(y) * image.width));
    const bool written = info && write_rows(png, info, file.get(), image.width, image.height, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) throw PngError(path + ": " + (failure.message[0] ? failure.message : "out of memory"));
    if (std::fflush(file.get()) != 0) throw PngError(path + ": write error: " + std::strerror(errno));
}

}  // namespace shot
