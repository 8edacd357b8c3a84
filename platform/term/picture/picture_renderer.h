// Draws the VGA's 320x200 frame in the terminal through libchafa: at 4:3,
// centred, each row placed with cursor positioning, never scrolling.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/picture/inline_image.h"
#include "platform/term/picture/picture_output.h"
#include "platform/term/picture/sixel_image.h"
#include "platform/term/picture/symbol_colours.h"
#include "platform/term/screen_sequences.h"
#include "platform/term/terminal_output.h"

namespace frontend {

// Frames appear whole where the terminal can hold them back until done; kitty's images go by
// one command. The front end's last-resort ending sends these too.
inline constexpr std::string_view begin_update = "\033[?2026h";
inline constexpr std::string_view end_update = "\033[?2026l";
inline constexpr std::string_view kitty_remove_all = "\033_Ga=d,d=A,q=2\033\\";

// The cells the picture covers; col and row are 1-based.
struct Placement {
    int col, row, cols, rows;
};

class PictureRenderer {
public:
    // The cursor is placed, the colours reset and the screen cleared with `sequences`.
    PictureRenderer(PictureOutput output, TerminalSize size,
                    const ScreenSequences& sequences = ScreenSequences::ansi());
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    // The bytes that show the frame: `dac` 768 6-bit values, `pixels` 64,000 register numbers.
    const std::string& frame(const unsigned char* dac, const unsigned char* pixels);

    // Sets a black background and clears the terminal with it.
    std::string clear_to_black() const;
    // Removes any image this renderer left in the terminal (kitty keeps them past a clear).
    std::string remove_images() const;

    PictureOutput output() const { return output_; }
    const Placement& placement() const { return placement_; }

private:
    struct Chafa;
    const std::string& inline_frame(const unsigned char* dac, const unsigned char* pixels);

    PictureOutput output_;
    Placement placement_{};
    std::unique_ptr<Chafa> chafa_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::string> row_starts_;  // the cursor to the first cell of each row
    std::string plain_, clear_to_black_;
    std::string out_;
    int image_id_ = 0;  // kitty: the image now shown, 0 for none
    InlineImage image_;
    SymbolColours symbol_colours_;
    std::unique_ptr<SixelImage> sixel_;
    std::vector<SymbolCell> shown_cells_, next_cells_;
    bool black_on_screen_ = true;  // nothing but the black of the mode switch shown yet
};

}  // namespace frontend
