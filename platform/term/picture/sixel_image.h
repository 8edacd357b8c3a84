// The VGA frame as sixels, with the DAC as the sixel colour registers. The
// picture goes out as one image a row of cells, so that a frame that only
// changes colours sends only the cells whose registers changed: the images of
// whole rows come from a cache (a fade); where few of the registers there
// changed (a colour cycle), only their pixels go out, the others left alone.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <string>
#include <vector>

#include "platform/term/screen_sequences.h"

namespace frontend {

class SixelImage {
public:
    // The picture over `cols` x `rows` cells of `cell_width` x `cell_height` pixels.
    SixelImage(int cols, int rows, int cell_width, int cell_height);

    // What brings the terminal from the frame last sent to this one (all of
    // it the first time or when the pixels changed), placed with its top-left
    // cell at 1-based (row, col); empty when nothing changed.
    const std::string& frame(const unsigned char* dac, const unsigned char* pixels, int row, int col,
                             const ScreenSequences& sequences = ScreenSequences::ansi());

    // The scaled picture, each pixel a register number, row by row.
    const std::vector<unsigned char>& scaled() const { return scaled_; }

private:
    using Registers = std::bitset<256>;

    void take_pixels(const unsigned char* pixels);
    // The sixel data of the pixels of cell row `strip`, cell columns [first, last),
    // that show one of `only`.
    std::string encode(int strip, int first, int last, const Registers& only) const;
    // Defines the colours of `registers` and draws `data` at the cells.
    void append_image(int strip, int first, int last, const unsigned char* dac, int row, int col,
                      const ScreenSequences& sequences, const Registers& registers, const std::string& data);

    int cols_, rows_, cell_width_, cell_height_, width_, height_;
    std::vector<unsigned char> pixels_, dac_;  // as last sent
    std::vector<unsigned char> scaled_;
    std::vector<Registers> cell_registers_;  // the registers each cell shows
    std::vector<std::string> strips_;        // whole rows encoded, empty until needed
    // Parts of rows encoded: row, first and last cell, and the registers drawn.
    std::map<std::pair<std::array<int, 3>, std::string>, std::string> parts_;
    std::string out_;
};

}  // namespace frontend
