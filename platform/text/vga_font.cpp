/*
 * Reads a whole font file into memory, decompressing if needed, and then cuts the glyph bitmaps
 * out of it. Loading and parsing are separate, so bytes from elsewhere can be parsed too. Every
 * failure is a FontError that starts with the given name or path.
 */
#include "platform/text/vga_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace text {

namespace {

constexpr std::uint8_t magic0 = 0x36, magic1 = 0x04;
constexpr std::size_t header_size = 4;

}  // namespace

Font parse_psf1(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (bytes.size() < header_size || bytes[0] != magic0 || bytes[1] != magic1)
        throw FontError(name + ": byte offset 0: not a PSF1 font (no 36 04 magic)");
    Font font;
    font.height = bytes[3];
    if (font.height == 0) throw FontError(name + ": byte offset 3: glyph height 0");
    // For height 16 this is 4 + 256 * 16 = 4100 bytes. Whatever follows, such as further glyphs or
    // a Unicode table, is ignored.
    const std::size_t needed = header_size + 256u * font.height;
    if (bytes.size() < needed)
        throw FontError(name + ": byte offset " + std::to_string(bytes.size()) + ": the glyphs end early (" +
                        std::to_string(needed) + " bytes needed)");
    font.glyphs.assign(bytes.begin() + header_size, bytes.begin() + static_cast<std::ptrdiff_t>(needed));
    return font;
}

Font load_psf1(const std::string& path) {
    // gzread reads plain files as they are, too.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) throw FontError(path + ": cannot open: " + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
        const int got = gzread(file.get(), chunk, sizeof chunk);
        if (got < 0) throw FontError(path + ": cannot read: corrupt compressed data");
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // The limit of 4 MiB applies to the decompressed bytes and is tested after each chunk, so
        // a small file that expands enormously cannot fill the memory.
        if (bytes.size() > (1u << 22)) throw FontError(path + ": too large for a console font");
    }
    return parse_psf1(bytes, path);
}

}  // namespace text
