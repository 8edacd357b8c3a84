// Pictures in Unicode symbols: libchafa chooses the symbols and colours of a
// frame with new pixels; a frame that changes only the palette keeps every
// cell's symbol and recolours it, sending only the cells that changed.
#pragma once

#include <memory>
#include <vector>

#include "platform/term/picture/frame_encoder.h"
#include "platform/term/picture/symbol_colours.h"

namespace frontend {

class SymbolEncoder final : public FrameEncoder {
public:
    SymbolEncoder(PictureOutput output, const EncoderLayout& layout);
    ~SymbolEncoder() override;
    void encode(const VgaFrame& frame, std::string& out) override;

private:
    struct Chafa;
    void draw_with_chafa(const VgaFrame& frame, std::string& out);

    PictureOutput output_;
    EncoderLayout layout_;
    std::unique_ptr<Chafa> chafa_;
    std::vector<std::uint8_t> rgba_;
    SymbolColours symbol_colours_;
    std::vector<SymbolCell> shown_cells_, next_cells_;
};

}  // namespace frontend
