// Which way of drawing pictures the user's terminal has.
#pragma once

#include "platform/term/terminal_capabilities.h"

namespace frontend {

enum class PictureOutput {
    kitty,
    iterm2,
    sixel,
    symbols_truecolor,
    symbols_256,
    symbols_16,
    symbols_8,
    symbols_console,  // the Linux console: its font's block symbols, its 16 colours
    symbols_mono,
};

inline constexpr PictureOutput all_picture_outputs[] = {
    PictureOutput::kitty,       PictureOutput::iterm2,     PictureOutput::sixel,     PictureOutput::symbols_truecolor,
    PictureOutput::symbols_256, PictureOutput::symbols_16, PictureOutput::symbols_8, PictureOutput::symbols_console,
    PictureOutput::symbols_mono};

const char* output_name(PictureOutput output);
bool is_symbols(PictureOutput output);

// Unicode symbols in the colours the text uses too.
PictureOutput symbols_for(ColourMode colours);

// The image protocols libchafa finds in `envp` (a NULL-ended environment),
// for read_capabilities.
ImageProtocols detect_image_protocols(char** envp);

// The best output for `terminal`: kitty, iTerm2 or sixel images where it has
// them (never inside tmux or screen, nor on the console: the capabilities
// say none there), else symbols in the colours the text uses.
PictureOutput choose_picture_output(const TerminalCapabilities& terminal);

}  // namespace frontend
