// The VGA frame as an image file that kitty and iTerm2 show inline: an
// indexed PNG of 320x200 with the DAC as its palette, so that a frame that
// changes only the palette (a fade, a colour cycle) re-uses the compressed
// pixels and costs the 256 palette entries.
#pragma once

#include <string>
#include <vector>

namespace frontend {

class InlineImage {
public:
    // The kitty graphics command that shows the frame over `cols` x `rows`
    // cells at the cursor, as image `id`; the cursor does not move.
    const std::string& kitty(const unsigned char* dac, const unsigned char* pixels, int id, int cols, int rows);
    // iTerm2's inline file command, stretched over `cols` x `rows` cells.
    const std::string& iterm2(const unsigned char* dac, const unsigned char* pixels, int cols, int rows);

    // The PNG file itself: `dac` 768 6-bit values, `pixels` 64,000 register numbers.
    std::string png(const unsigned char* dac, const unsigned char* pixels);

private:
    void take_pixels(const unsigned char* pixels);
    std::string head(const unsigned char* dac) const;  // signature, IHDR and PLTE

    std::vector<unsigned char> pixels_;  // the pixels the cached parts are of
    std::string tail_;                   // IDAT and IEND
    std::string tail_base64_;
    std::string out_;
};

// Base64 of `bytes`, appended to `out`.
void append_base64(std::string& out, const std::string& bytes);

}  // namespace frontend
