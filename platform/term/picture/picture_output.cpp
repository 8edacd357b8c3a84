/*
 * Picks how pictures reach the terminal: libchafa's terminal database is asked what the
 * environment describes, and symbols in the terminal's colour mode are the fallback.
 * choose_picture_output makes the choice with the help of symbols_for, while output_name and
 * is_symbols describe a value already chosen.
 */
#include "platform/term/picture/picture_output.h"

#include <chafa.h>

#include <memory>

namespace frontend {

const char* output_name(PictureOutput output) {
    switch (output) {
    case PictureOutput::kitty:
        return "kitty";
    case PictureOutput::iterm2:
        return "iterm2";
    case PictureOutput::sixel:
        return "sixel";
    case PictureOutput::symbols_truecolor:
        return "symbols-truecolor";
    case PictureOutput::symbols_256:
        return "symbols-256";
    case PictureOutput::symbols_16:
        return "symbols-16";
    case PictureOutput::symbols_8:
        return "symbols-8";
    case PictureOutput::symbols_console:
        return "symbols-console";
    case PictureOutput::symbols_mono:
        return "symbols-mono";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Defined by exclusion: a new image format has to be added here, or the renderer would lay it out
// over all rows as it does symbols.
bool is_symbols(PictureOutput output) {
    return output != PictureOutput::kitty && output != PictureOutput::iterm2 && output != PictureOutput::sixel;
}

PictureOutput symbols_for(ColourMode colours) {
    switch (colours) {
    case ColourMode::direct:
        return PictureOutput::symbols_truecolor;
    case ColourMode::indexed256:
        return PictureOutput::symbols_256;
    case ColourMode::ansi16:
        return PictureOutput::symbols_16;
    case ColourMode::ansi8:
        return PictureOutput::symbols_8;
    case ColourMode::console:
        return PictureOutput::symbols_console;
    case ColourMode::mono:
        break;
    }
    return PictureOutput::symbols_mono;
}

PictureOutput choose_picture_output(char** envp, const TerminalChoice& terminal) {
    const ColourMode colours = terminal.colours;
    // A multiplexer hands on the outer terminal's variables but not necessarily its image
    // sequences, so the lookup could answer for the wrong terminal.
    if (!terminal.multiplexer && colours != ColourMode::console && colours != ColourMode::mono) {
        const std::unique_ptr<ChafaTermInfo, void (*)(ChafaTermInfo*)> info(
            chafa_term_db_detect(chafa_term_db_get_default(), envp), chafa_term_info_unref);
        // Without a database entry each question answers no, which leads to symbols.
        const auto has = [&](ChafaTermSeq seq) { return info && chafa_term_info_have_seq(info.get(), seq); };
        // The order is the preference: a terminal with both kitty and sixel images gets kitty.
        if (has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureOutput::kitty;
        if (has(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureOutput::iterm2;
        if (has(CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureOutput::sixel;
    }
    return symbols_for(colours);
}

}  // namespace frontend
