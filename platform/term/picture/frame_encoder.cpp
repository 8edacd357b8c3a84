/*
 * Maps an output to the encoder that draws it, handing the caller a new object that holds its own
 * layout.
 */
#include "platform/term/picture/frame_encoder.h"

#include "platform/term/picture/image_encoders.h"
#include "platform/term/picture/symbol_encoder.h"

namespace frontend {

std::unique_ptr<FrameEncoder> make_frame_encoder(PictureOutput output, const EncoderLayout& layout) {
    switch (output) {
    case PictureOutput::kitty:
        return std::make_unique<KittyEncoder>(layout);
    case PictureOutput::iterm2:
        return std::make_unique<Iterm2Encoder>(layout);
    case PictureOutput::sixel:
        return std::make_unique<SixelEncoder>(layout);
    default:
        // One class serves all the symbol outputs, so it alone is also given the output.
        return std::make_unique<SymbolEncoder>(output, layout);
    }
}

}  // namespace frontend
