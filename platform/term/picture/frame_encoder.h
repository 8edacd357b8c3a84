// One way of drawing the VGA's frame in the terminal's cells: symbols, sixels,
// or an inline image. An encoder is chosen once for a picture's placement; it
// turns frames into bytes and never writes to the terminal itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/picture/palette.h"
#include "platform/term/picture/picture_output.h"
#include "platform/term/screen_sequences.h"

namespace frontend {

// Kitty keeps images past a clear: this removes every one.
inline constexpr std::string_view kitty_remove_all = "\033_Ga=d,d=A,q=2\033\\";

// The cells the picture covers; col and row are 1-based.
struct Placement {
    int col, row, cols, rows;
};

// Where a frame goes and what an encoder knows of the cells there.
struct EncoderLayout {
    Placement placement{};
    int cell_width = 0, cell_height = 0;                  // in pixels
    bool cell_size_known = false;                         // told by the terminal, not assumed
    ScreenSequences sequences = ScreenSequences::ansi();  // the terminal's own
};

// A frame as the VGA shows it.
struct VgaFrame {
    const unsigned char* dac;     // 768 6-bit values
    const unsigned char* pixels;  // 64,000 register numbers
    const Palette& colours;       // the DAC in 8 bits a component
};

class FrameEncoder {
public:
    virtual ~FrameEncoder() = default;
    // Appends what turns the frame last encoded into `frame` on the terminal;
    // nothing when they look the same.
    virtual void encode(const VgaFrame& frame, std::string& out) = 0;
    // What takes away anything the encoder leaves beyond the cells (kitty keeps
    // its images past a clear).
    virtual std::string remove_images() const { return {}; }
};

std::unique_ptr<FrameEncoder> make_frame_encoder(PictureOutput output, const EncoderLayout& layout);

}  // namespace frontend
