/*
 * Scales the frame to the pixel size of its cells and writes it as one sixel image per row of
 * cells. frame() compares the pixels and the DAC with those of the last call. New pixels go
 * through take_pixels(), which rebuilds the scaled picture and the registers each cell shows and
 * empties both caches; a palette change alone only selects the cells to send. encode() leaves out
 * the colour definitions, so its text can be cached and used again under another palette, and
 * append_image() puts the position and the current colours in front of it.
 */
#include "platform/term/picture/sixel_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/term/sequence_text.h"
#include "platform/vga.h"

namespace frontend {
namespace {

// A run of one sixel character.
void append_run(std::string& out, char c, int count) {
    // A repeat costs at least three bytes ('!', the count, the character), so it saves nothing
    // until the run reaches four: "!4~" against "~~~~".
    if (count > 3) {
        out += '!';
        append_number(out, count);
        out += c;
    } else {
        out.append(static_cast<std::size_t>(count), c);
    }
}

}  // namespace

SixelImage::SixelImage(int cols, int rows, int cell_width, int cell_height)
    : cols_(std::max(1, cols)),
      rows_(std::max(1, rows)),
      cell_width_(std::max(1, cell_width)),
      cell_height_(std::max(1, cell_height)),
      width_(cols_ * cell_width_),
      height_(rows_ * cell_height_) {}

void SixelImage::take_pixels(const unsigned char* pixels) {
    pixels_.assign(pixels, pixels + dos::vga_bytes);
    scaled_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    std::vector<int> source_x(static_cast<std::size_t>(width_));
    // Nearest source column, worked out once for all lines. At a width of 640, x = 639 gives 639 *
    // 320 / 640 = 319, so the index stays inside the VGA line.
    for (int x = 0; x < width_; ++x) source_x[static_cast<std::size_t>(x)] = x * dos::vga_width / width_;
    cell_registers_.assign(static_cast<std::size_t>(cols_ * rows_), Registers{});
    for (int y = 0; y < height_; ++y) {
        const unsigned char* from = pixels + (y * dos::vga_height / height_) * dos::vga_width;
        unsigned char* to = scaled_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        Registers* cells = cell_registers_.data() + (y / cell_height_) * cols_;
        for (int x = 0; x < width_; ++x) {
            to[x] = from[source_x[static_cast<std::size_t>(x)]];
            cells[x / cell_width_].set(to[x]);
        }
    }
    // Both caches hold text made from the old pixels, so they go whenever the pixels change. An
    // empty string marks a strip that is not encoded yet.
    strips_.assign(static_cast<std::size_t>(rows_), std::string());
    parts_.clear();
}

std::string SixelImage::encode(int strip, int first, int last, const Registers& only) const {
    const int x0 = first * cell_width_, x1 = last * cell_width_, w = x1 - x0;
    std::string out;
    std::array<std::vector<unsigned char>, 256> bits;  // the sixels of each register in the band
    // A sixel band is six pixels high. A cell height of 20 gives bands of 6, 6, 6 and 2 lines; the
    // short last one keeps the drawing out of the cell row below.
    for (int top = strip * cell_height_; top < (strip + 1) * cell_height_; top += 6) {
        const int band = std::min(6, (strip + 1) * cell_height_ - top);
        Registers present;
        for (int j = 0; j < band; ++j) {
            const unsigned char* row = scaled_.data() + static_cast<std::size_t>(top + j) * width_ + x0;
            for (int x = 0; x < w; ++x) {
                if (!only[row[x]]) continue;
                std::vector<unsigned char>& b = bits[row[x]];
                // `bits` lives across the bands, so a register's columns are cleared when its
                // first pixel in this band turns up. `present` tells which entries belong to the
                // current band.
                if (!present[row[x]]) {
                    present.set(row[x]);
                    b.assign(static_cast<std::size_t>(w), 0);
                }
                b[static_cast<std::size_t>(x)] |= static_cast<unsigned char>(1 << j);
            }
        }
        bool first_colour = true;
        for (int c = 0; c < 256; ++c) {
            if (!present[c]) continue;
            // '$' goes back to the left edge of the same band, so that each register is laid over
            // the ones before it.
            if (!first_colour) out += '$';
            first_colour = false;
            out += '#';
            append_number(out, c);
            const std::vector<unsigned char>& b = bits[c];
            int end = w;
            while (end > 0 && b[static_cast<std::size_t>(end - 1)] == 0) --end;  // no trailing blanks
            for (int x = 0; x < end;) {
                int n = 1;
                while (x + n < end && b[static_cast<std::size_t>(x + n)] == b[static_cast<std::size_t>(x)]) ++n;
                // The six pixels of a column are added to '?', the top one as the lowest bit:
                // pixels 0 and 2 set make 5, which is sent as 'D'.
                append_run(out, static_cast<char>('?' + b[static_cast<std::size_t>(x)]), n);
                x += n;
            }
        }
        out += '-';
    }
    if (!out.empty()) out.pop_back();  // no new band below the last
    return out;
}

void SixelImage::append_image(int strip, int first, int last, const unsigned char* dac, int row, int col,
                              const ScreenSequences& sequences, const Registers& registers, const std::string& data) {
    // `row` and `col` count from 1 and cursor_to counts from 0, hence the two subtractions.
    sequences.append_cursor_to(out_, row - 1 + strip, col - 1 + first);
    // Pixels without a sixel are left alone (P2 = 1); square pixels; the size.
    out_ += "\033P0;1;0q\"1;1;";
    append_number(out_, (last - first) * cell_width_);
    out_ += ';';
    append_number(out_, cell_height_);
    for (int c = 0; c < 256; ++c) {
        if (!registers[c]) continue;
        out_ += '#';
        append_number(out_, c);
        out_ += ";2";
        for (int k = 0; k < 3; ++k) {
            out_ += ';';
            // Sixel colours run from 0 to 100 and DAC values from 0 to 63; adding 31 rounds to the
            // nearest. 32 gives 3231 / 63 = 51, and 63 gives 100.
            append_number(out_, ((dac[c * 3 + k] & 0x3F) * 100 + 31) / 63);  // per cent
        }
    }
    out_ += data;
    out_ += "\033\\";
}

const std::string& SixelImage::frame(const unsigned char* dac, const unsigned char* pixels, int row, int col,
                                     const ScreenSequences& sequences) {
    out_.clear();
    // pixels_ is empty before the first frame, so the size test makes that frame count as new, and
    // the still empty dac_ is not compared.
    const bool new_pixels =
        pixels_.size() != dos::vga_bytes || std::memcmp(pixels_.data(), pixels, dos::vga_bytes) != 0;
    Registers changed;
    if (new_pixels) {
        take_pixels(pixels);
        // With every register marked, each cell counts as changed, so every strip goes out at full
        // width through strips_.
        changed.set();
    } else {
        for (int c = 0; c < 256; ++c)
            if (std::memcmp(dac_.data() + c * 3, dac + c * 3, 3) != 0) changed.set(static_cast<std::size_t>(c));
    }
    dac_.assign(dac, dac + dos::dac_bytes);
    if (changed.none()) return out_;
    for (int strip = 0; strip < rows_; ++strip) {
        int first = cols_, last = 0;  // the cells that show a changed register
        Registers shown;
        for (int x = 0; x < cols_; ++x) {
            const Registers& cell = cell_registers_[static_cast<std::size_t>(strip * cols_ + x)];
            if ((cell & changed).none()) continue;
            first = std::min(first, x);
            last = x + 1;
        }
        if (first >= last) continue;
        // Unchanged cells between the first and the last changed one are part of the image too, so
        // their registers are needed as well.
        for (int x = first; x < last; ++x) shown |= cell_registers_[static_cast<std::size_t>(strip * cols_ + x)];
        const Registers moved = shown & changed;
        // With 3 of 10 registers changed, 6 < 10 and only their pixels are drawn; with 5 of 10 the
        // whole span is drawn again.
        if (moved.count() * 2 < shown.count()) {
            // Few colours changed: their pixels only, over what is there.
            std::string& cached = parts_[{{strip, first, last}, moved.to_string()}];
            if (cached.empty()) cached = encode(strip, first, last, moved);
            append_image(strip, first, last, dac, row, col, sequences, moved, cached);
        } else if (first == 0 && last == cols_) {
            std::string& cached = strips_[static_cast<std::size_t>(strip)];
            if (cached.empty()) cached = encode(strip, 0, cols_, shown);
            append_image(strip, 0, cols_, dac, row, col, sequences, shown, cached);
        } else {
            // A colour cycle changes the same cells again and again.
            std::string& cached = parts_[{{strip, first, last}, std::string()}];
            if (cached.empty()) cached = encode(strip, first, last, shown);
            append_image(strip, first, last, dac, row, col, sequences, shown, cached);
        }
    }
    return out_;
}

}  // namespace frontend
