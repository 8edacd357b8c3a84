/*
 * Walks the cell memory row by row, converting each character byte and stepping over its
 * attribute.
 */
#include "platform/web/screen_text.h"

#include "platform/text/cell_renderer.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace web {

std::string screen_text(const unsigned char* cells) {
    std::string out;
    // Three bytes a glyph plus a newline: 25 * (80 * 3 + 1) = 6025.
    out.reserve(text::screen_rows * (text::screen_cols * 3 + 1));
    for (int row = 0; row < text::screen_rows; ++row) {
        if (row > 0) out += '\n';
        for (int col = 0; col < text::screen_cols; ++col)
            text::append_utf8(out, text::cp437_glyph(cells[(row * text::screen_cols + col) * 2]));
    }
    return out;
}

}  // namespace web
