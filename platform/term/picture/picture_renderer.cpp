#include "platform/term/picture/picture_renderer.h"

#include <chafa.h>

#include <algorithm>

#include "platform/vga.h"

namespace frontend {
namespace {

// 4:3, as a 320x200 mode is shown on a PC monitor.
constexpr int display_width = 320, display_height = 240;
// Assumed when the terminal tells no pixel size. Symbols and PNGs depend only on the 1:2 shape,
// while a sixel image also takes its size in pixels from these.
constexpr int default_cell_width = 10, default_cell_height = 20;

// The black the screen is cleared with, in the colours of the output.
std::string black_background(PictureOutput output, const ScreenSequences& sequences) {
    switch (output) {
    case PictureOutput::symbols_256:
        return sequences.background(16);
    case PictureOutput::symbols_16:
    case PictureOutput::symbols_8:
    case PictureOutput::symbols_console:
        return sequences.background(0);
    case PictureOutput::symbols_mono:
        return {};
    default: {
        std::string black;
        ScreenSequences::append_direct(black, -1, 0);
        return black;
    }
    }
}

}  // namespace

PictureRenderer::PictureRenderer(PictureOutput output, TerminalSize size, const ScreenSequences& sequences,
                                 bool clear_takes_background)
    : output_(output) {
    const int cols = std::max(1, size.cols), rows = std::max(1, size.rows);
    EncoderLayout layout;
    layout.cell_size_known = size.width_px >= cols && size.height_px >= rows;
    layout.cell_width = layout.cell_size_known ? size.width_px / cols : default_cell_width;
    layout.cell_height = layout.cell_size_known ? size.height_px / rows : default_cell_height;

    // An image moves the cursor below itself, so it keeps off the last row.
    int width = cols, height = is_symbols(output) ? rows : std::max(1, rows - 1);
    chafa_calc_canvas_geometry(display_width, display_height, &width, &height,
                               static_cast<float>(layout.cell_width) / static_cast<float>(layout.cell_height), TRUE,
                               FALSE);
    width = std::clamp(width, 1, cols);
    height = std::clamp(height, 1, rows);
    placement_ = {(cols - width) / 2 + 1, (rows - height) / 2 + 1, width, height};
    layout.placement = placement_;
    layout.sequences = sequences;
    plain_ = sequences.plain;
    const std::string black = black_background(output, sequences);
    clear_to_black_ = plain_ + black + sequences.clear;
    if (!clear_takes_background && !black.empty()) {
        // Every cell written as a black blank; the last one only where writing
        // it cannot scroll the screen (auto margins off, or the wrap held back).
        const bool last_cell_safe = !sequences.wrap_off.empty() || sequences.terminfo().flag("xenl");
        for (int row = 0; row < rows; ++row) {
            clear_to_black_ += sequences.cursor_to(row, 0);
            clear_to_black_.append(row == rows - 1 && !last_cell_safe ? cols - 1 : cols, ' ');
        }
        clear_to_black_ += sequences.cursor_to(0, 0);
    }
    encoder_ = make_frame_encoder(output, layout);
}

PictureRenderer::~PictureRenderer() = default;

const std::string& PictureRenderer::frame(const unsigned char* dac, const unsigned char* pixels) {
    Palette colour;
    for (int r = 0; r < dos::dac_registers; ++r) {
        for (int k = 0; k < 3; ++k) colour[r][k] = dos::from_dac(dac[r * 3 + k]);
        colour[r][3] = 0xFF;
    }
    out_.clear();
    // The screen is black from the mode switch: a black frame need not go out.
    bool black = true;
    for (int i = 0; i < dos::vga_bytes && black; ++i)
        black = (colour[pixels[i]][0] | colour[pixels[i]][1] | colour[pixels[i]][2]) == 0;
    if (black && black_on_screen_) return out_;
    black_on_screen_ = false;

    body_.clear();
    encoder_->encode({dac, pixels, colour}, body_);
    if (body_.empty()) return out_;
    out_ += begin_update;
    out_ += body_;
    out_ += plain_;
    out_ += end_update;
    return out_;
}

}  // namespace frontend
