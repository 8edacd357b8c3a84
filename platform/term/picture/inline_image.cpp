/*
 * Writes an indexed PNG in two parts and wraps it in terminal commands. The head depends only on
 * the palette and is rebuilt for every frame; the tail holds the compressed pixels and is kept,
 * raw and in base64, until the pixels change. Each public method therefore calls take_pixels
 * before it uses the tail. The two command builders return a reference to the same buffer, so a
 * result lasts only until the next of these calls.
 */
#include "platform/term/picture/inline_image.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "platform/vga.h"

namespace frontend {
namespace {

// PNG numbers are big-endian: a width of 320 goes out as 00 00 01 40.
void append_u32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// The length counts the data alone, but the CRC covers type and data, so its start is marked after
// the length is written.
void append_chunk(std::string& out, const char* type, const std::string& data) {
    append_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    append_u32(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
// A multiple of 4, so cutting the base64 here never splits a group.
constexpr std::size_t kitty_chunk = 4096;  // the protocol's largest payload a command

}  // namespace

void append_base64(std::string& out, const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    out.reserve(out.size() + (n + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t v = std::uint32_t{p[i]} << 16 | std::uint32_t{p[i + 1]} << 8 | p[i + 2];
        out += digits[v >> 18], out += digits[v >> 12 & 63], out += digits[v >> 6 & 63], out += digits[v & 63];
    }
    // One byte left over gives two digits and "==", two give three digits and "=": the single byte
    // "M" becomes "TQ==".
    if (i < n) {
        const std::uint32_t v = std::uint32_t{p[i]} << 16 | (i + 1 < n ? std::uint32_t{p[i + 1]} << 8 : 0);
        out += digits[v >> 18], out += digits[v >> 12 & 63];
        out += i + 1 < n ? digits[v >> 6 & 63] : '=';
        out += '=';
    }
}

void InlineImage::take_pixels(const unsigned char* pixels) {
    // Unchanged pixels keep the cached tail and skip the compression. The size test fails on the
    // first call, when nothing is stored yet, and guards the memcmp.
    if (pixels_.size() == dos::vga_bytes && std::memcmp(pixels_.data(), pixels, dos::vga_bytes) == 0) return;
    pixels_.assign(pixels, pixels + dos::vga_bytes);
    // Each row behind the filter type 0 (none).
    std::string rows;
    rows.reserve(std::size_t{dos::vga_height} * (dos::vga_width + 1));
    for (int y = 0; y < dos::vga_height; ++y) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(pixels) + y * dos::vga_width, dos::vga_width);
    }
    // The buffer starts at zlib's worst case; compress2 sets size to the bytes really used, and
    // the resize below drops the rest.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    tail_.clear();
    append_chunk(tail_, "IDAT", packed);
    append_chunk(tail_, "IEND", "");
    tail_base64_.clear();
    append_base64(tail_base64_, tail_);
}

// The length is fixed: 8 for the signature, 25 for IHDR (13 of data and 12 around it) and 780 for
// PLTE (768 and 12). A change that makes it no multiple of 3 would put padding in the middle of
// the joined base64.
std::string InlineImage::head(const unsigned char* dac) const {
    std::string out(signature, 8);
    std::string header;
    append_u32(header, dos::vga_width);
    append_u32(header, dos::vga_height);
    header += '\x08';  // 8 bits a pixel
    header += '\x03';  // indexed colour
    // Compression, filter and interlace methods, all 0.
    header.append(3, '\0');
    append_chunk(out, "IHDR", header);
    std::string palette(dos::dac_bytes, '\0');
    for (int i = 0; i < dos::dac_bytes; ++i)
        palette[static_cast<std::size_t>(i)] = static_cast<char>(dos::from_dac(dac[i]));
    append_chunk(out, "PLTE", palette);
    return out;
}

std::string InlineImage::png(const unsigned char* dac, const unsigned char* pixels) {
    take_pixels(pixels);
    return head(dac) + tail_;
}

// The head is 813 bytes, a whole number of base64 groups: its base64 and the
// cached base64 of the rest join into the base64 of the file.
const std::string& InlineImage::kitty(const unsigned char* dac, const unsigned char* pixels, int id, int cols,
                                      int rows) {
    take_pixels(pixels);
    std::string head64;
    append_base64(head64, head(dac));
    // q=2 silences the terminal's replies, which would otherwise arrive as typed input. m=1 says
    // more data follows, which holds because the tail is never empty.
    out_ = "\033_Ga=T,i=" + std::to_string(id) + ",q=2,C=1,f=100,c=" + std::to_string(cols) +
           ",r=" + std::to_string(rows) + ",m=1;" + head64 + "\033\\";
    // A tail of 10,000 characters goes out as 4096, 4096 and 1808, the last with m=0. The >= makes
    // a tail of exactly 8192 end with its second piece, not an empty third.
    for (std::size_t at = 0; at < tail_base64_.size(); at += kitty_chunk) {
        const bool last = at + kitty_chunk >= tail_base64_.size();
        out_ += last ? "\033_Gm=0;" : "\033_Gm=1;";
        out_.append(tail_base64_, at, kitty_chunk);
        out_ += "\033\\";
    }
    return out_;
}

const std::string& InlineImage::iterm2(const unsigned char* dac, const unsigned char* pixels, int cols, int rows) {
    take_pixels(pixels);
    const std::string h = head(dac);
    // The size is that of the decoded file, not of its base64.
    out_ = "\033]1337;File=inline=1;size=" + std::to_string(h.size() + tail_.size()) +
           ";width=" + std::to_string(cols) + ";height=" + std::to_string(rows) + ";preserveAspectRatio=0:";
    append_base64(out_, h);
    out_ += tail_base64_;
    out_ += '\a';
    return out_;
}

}  // namespace frontend
