#include "platform/term/picture/cell_pen.h"

#include "platform/term/sequence_text.h"

namespace frontend {

CellPen::CellPen(PictureOutput output) : output_(output) {
    if (output == PictureOutput::symbols_mono) fg_ = 1, bg_ = 0;  // plain: light on dark
}

bool CellPen::background_has(std::uint32_t colour) const {
    return output_ != PictureOutput::symbols_console || colour < 8;
}

void CellPen::append(std::string& out, bool front, std::uint32_t colour) const {
    switch (output_) {
    case PictureOutput::symbols_256:
        out += front ? "38;5;" : "48;5;";
        append_number(out, colour);
        return;
    case PictureOutput::symbols_16:
    case PictureOutput::symbols_8:
    case PictureOutput::symbols_console:
        // 30-37 and 90-97 in front, 40-47 and 100-107 behind.
        append_number(out, (colour < 8 ? (front ? 30 : 40) : (front ? 90 : 100)) + (colour & 7));
        return;
    default:
        out += front ? "38;2;" : "48;2;";
        append_rgb(out, colour);
    }
}

void CellPen::set(std::string& out, long fg, long bg) {
    if (output_ == PictureOutput::symbols_mono) {
        // Two looks only: plain (light on dark) and reverse.
        if (fg == any && bg == any) return;
        const bool reverse = bg == 1 || fg == 0;
        if (reverse == (fg_ == 0)) return;
        out += reverse ? "\033[7m" : "\033[27m";
        fg_ = reverse ? 0 : 1, bg_ = reverse ? 1 : 0;
        return;
    }
    const bool new_fg = fg != any && fg != fg_, new_bg = bg != any && bg != bg_;
    if (!new_fg && !new_bg) return;
    out += "\033[";
    if (new_fg) append(out, true, static_cast<std::uint32_t>(fg)), fg_ = fg;
    if (new_fg && new_bg) out += ';';
    if (new_bg) append(out, false, static_cast<std::uint32_t>(bg)), bg_ = bg;
    out += 'm';
}

}  // namespace frontend
