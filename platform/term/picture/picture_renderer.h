// Draws the VGA's 320x200 frame in the terminal: at 4:3, centred, each row
// placed with cursor positioning, never scrolling. What a frame looks like in
// bytes is the encoder's; the renderer keeps what every output shares.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/term/picture/frame_encoder.h"
#include "platform/term/picture/picture_output.h"
#include "platform/term/screen_sequences.h"
#include "platform/term/terminal_output.h"

namespace frontend {

// Frames appear whole where the terminal can hold them back until done. The
// front end's last-resort ending sends the end too.
inline constexpr std::string_view begin_update = "\033[?2026h";
inline constexpr std::string_view end_update = "\033[?2026l";

class PictureRenderer {
public:
    // The cursor is placed, the colours reset and the screen cleared with `sequences`.
    // Where a clear does not take the background set before it (no bce, or GNU
    // screen with its defbce off), `clear_takes_background` false paints the black.
    PictureRenderer(PictureOutput output, TerminalSize size, const ScreenSequences& sequences = ScreenSequences::ansi(),
                    bool clear_takes_background = true);
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    // The bytes that show the frame: `dac` 768 6-bit values, `pixels` 64,000 register numbers.
    const std::string& frame(const unsigned char* dac, const unsigned char* pixels);

    // Sets a black background and clears the terminal with it.
    std::string clear_to_black() const { return clear_to_black_; }
    // Removes any image this renderer left in the terminal (kitty keeps them past a clear).
    std::string remove_images() const { return encoder_->remove_images(); }

    PictureOutput output() const { return output_; }
    const Placement& placement() const { return placement_; }

private:
    PictureOutput output_;
    Placement placement_{};
    std::string plain_, clear_to_black_;
    std::unique_ptr<FrameEncoder> encoder_;
    std::string body_, out_;
    bool black_on_screen_ = true;  // nothing but the black of the mode switch shown yet
};

}  // namespace frontend
