/*
 * Wraps the image builders as encoders that append one whole image command per frame. Kitty and
 * iTerm2 draw at the cursor, so it is moved first; the sixel builder is given the position
 * instead. Each encoder keeps its builder from frame to frame, and with it what the builder has
 * cached.
 */
#include "platform/term/picture/image_encoders.h"

#include "platform/term/sequence_text.h"

namespace frontend {

KittyEncoder::KittyEncoder(const EncoderLayout& layout) : layout_(layout) {}

void KittyEncoder::encode(const VgaFrame& frame, std::string& out) {
    const int previous = image_id_;
    // Ids run 1, 2, 1, so a new image never takes the id of the one still shown.
    image_id_ = previous == 1 ? 2 : 1;
    layout_.sequences.append_cursor_to(out, layout_.placement.row - 1, layout_.placement.col - 1);
    out += image_.kitty(frame.dac, frame.pixels, image_id_, layout_.placement.cols, layout_.placement.rows);
    // Deleting after the new image is drawn avoids a blank moment; on the first frame previous is
    // 0 and nothing is deleted.
    if (previous) {
        out += "\033_Ga=d,d=I,i=";
        append_number(out, static_cast<unsigned>(previous));
        out += ",q=2\033\\";
    }
}

std::string KittyEncoder::remove_images() const { return std::string(kitty_remove_all); }

Iterm2Encoder::Iterm2Encoder(const EncoderLayout& layout) : layout_(layout) {}

void Iterm2Encoder::encode(const VgaFrame& frame, std::string& out) {
    layout_.sequences.append_cursor_to(out, layout_.placement.row - 1, layout_.placement.col - 1);
    out += image_.iterm2(frame.dac, frame.pixels, layout_.placement.cols, layout_.placement.rows);
}

// With the cell size unknown, the whole picture counts as one cell: 80x25 cells of 8x16 become a
// single 640x400 cell. The initialisers read placement_, so it must stay declared before image_.
SixelEncoder::SixelEncoder(const EncoderLayout& layout)
    : placement_(layout.placement),
      sequences_(layout.sequences),
      image_(layout.cell_size_known
                 ? SixelImage(placement_.cols, placement_.rows, layout.cell_width, layout.cell_height)
                 : SixelImage(1, 1, placement_.cols * layout.cell_width, placement_.rows * layout.cell_height)) {}

void SixelEncoder::encode(const VgaFrame& frame, std::string& out) {
    out += image_.frame(frame.dac, frame.pixels, placement_.row, placement_.col, sequences_);
}

}  // namespace frontend
