// Pictures in Unicode symbols: libchafa chooses the symbols of a frame with new
// pixels; every frame then gives each cell its colours from the pixels under
// it, in the output's palette, and sends only the cells that look different.
// A palette-only frame (a fade, a colour cycle) never calls libchafa.
#pragma once

#include <memory>
#include <vector>

#include "platform/term/picture/cell_pen.h"
#include "platform/term/picture/frame_encoder.h"
#include "platform/term/picture/symbol_colours.h"
#include "platform/term/picture/symbol_palette.h"

namespace frontend {

class SymbolEncoder final : public FrameEncoder {
public:
    SymbolEncoder(PictureOutput output, const EncoderLayout& layout);
    ~SymbolEncoder() override;
    void encode(const VgaFrame& frame, std::string& out) override;

private:
    struct Chafa;
    void choose_symbols(const VgaFrame& frame);

    PictureOutput output_;
    EncoderLayout layout_;
    SymbolPalette palette_;
    CellPen pen_;
    std::unique_ptr<Chafa> chafa_;
    std::vector<std::uint8_t> rgba_;
    SymbolColours symbol_colours_;
    ColourTable fg_table_{}, bg_table_{};
    std::vector<SymbolCell> shown_cells_, next_cells_;
};

}  // namespace frontend
