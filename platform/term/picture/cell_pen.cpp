/*
 * Builds tables of colour sequences once, indexed by colour number, then appends only those that
 * differ from the remembered colours. Truecolor composes its sequences on each call and mono
 * switches between plain and reverse, so both leave the tables empty. Resetting to plain changes
 * only what is remembered and sends nothing.
 */
#include "platform/term/picture/cell_pen.h"

namespace frontend {

CellPen::CellPen(PictureOutput output, const ScreenSequences& sequences)
    : output_(output), reverse_(sequences.reverse), plain_(sequences.plain) {
    const int colours = output == PictureOutput::symbols_256                                              ? 256
                        : output == PictureOutput::symbols_16 || output == PictureOutput::symbols_console ? 16
                        : output == PictureOutput::symbols_8                                              ? 8
                                                                                                          : 0;
    for (int c = 0; c < colours; ++c) {
        if (output == PictureOutput::symbols_console && c >= 8) {
            // The console shows bright colours in front as xterm does, though its entry has 8.
            front_.push_back("\033[9" + std::to_string(c - 8) + "m");
            // Skipping back_ leaves it with 8 entries, which is how background_has refuses colours
            // 8 to 15.
            continue;
        }
        front_.push_back(sequences.foreground(c));
        back_.push_back(sequences.background(c));
    }
    plain();
}

void CellPen::plain() {
    fg_ = bg_ = any;
    if (output_ == PictureOutput::symbols_mono) fg_ = 1, bg_ = 0;  // light on dark
}

bool CellPen::background_has(std::uint32_t colour) const {
    // These two are named outright because their back_ is empty.
    return output_ == PictureOutput::symbols_truecolor || output_ == PictureOutput::symbols_mono ||
           colour < back_.size();
}

void CellPen::set(std::string& out, long fg, long bg) {
    if (output_ == PictureOutput::symbols_mono) {
        // Two looks only: plain (light on dark) and reverse.
        if (fg == any && bg == any) return;
        // One known side is enough: set(out, any, 1) gives reverse, set(out, any, 0) gives plain.
        const bool reverse = bg == 1 || fg == 0;
        if (reverse == (fg_ == 0)) return;
        out += reverse ? reverse_ : plain_;
        fg_ = reverse ? 0 : 1, bg_ = reverse ? 1 : 0;
        return;
    }
    // A side given as any keeps its remembered colour and sends nothing.
    const bool new_fg = fg != any && fg != fg_, new_bg = bg != any && bg != bg_;
    if (new_fg) fg_ = fg;
    if (new_bg) bg_ = bg;
    if (output_ == PictureOutput::symbols_truecolor) {
        ScreenSequences::append_direct(out, new_fg ? fg : any, new_bg ? bg : any);
        return;
    }
    // Direct indexing: fg must be below front_.size(), and bg a colour that background_has
    // accepts.
    if (new_fg) out += front_[static_cast<std::size_t>(fg)];
    if (new_bg) out += back_[static_cast<std::size_t>(bg)];
}

}  // namespace frontend
