/*
 * Decides how pictures are drawn on a terminal. libchafa's reading of the environment yields three
 * independent flags for image protocols; the choice takes the first one set in a fixed order and
 * otherwise falls back to symbols matched to the colour mode.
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
    // Reached only by a value outside the enum; with no default above, a compiler can warn of an
    // enumerator left out.
    return "?";
}

// Defined by exclusion: a new image output must be added here, or it counts as symbols.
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
        // Leaves the switch for the mono return, which also catches a value outside the enum.
        break;
    }
    return PictureOutput::symbols_mono;
}

ImageProtocols detect_image_protocols(char** envp) {
    // The detected info is a reference of our own, released by the unref when the function
    // returns.
    const std::unique_ptr<ChafaTermInfo, void (*)(ChafaTermInfo*)> info(
        chafa_term_db_detect(chafa_term_db_get_default(), envp), chafa_term_info_unref);
    // With no info every answer is false, which leads to symbols.
    const auto has = [&](ChafaTermSeq seq) { return info && chafa_term_info_have_seq(info.get(), seq); };
    ImageProtocols p;
    p.kitty = has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
    p.iterm2 = has(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
    p.sixel = has(CHAFA_TERM_SEQ_BEGIN_SIXELS);
    return p;
}

PictureOutput choose_picture_output(const TerminalCapabilities& terminal) {
    // The order is the ranking: a terminal with both kitty and sixel images gets kitty.
    if (terminal.images.kitty) return PictureOutput::kitty;
    if (terminal.images.iterm2) return PictureOutput::iterm2;
    if (terminal.images.sixel) return PictureOutput::sixel;
    return symbols_for(terminal.colours);
}

}  // namespace frontend
