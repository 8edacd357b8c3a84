// Which way of drawing pictures the user's terminal has, from its environment.
#pragma once

namespace frontend {

enum class PictureOutput { kitty, iterm2, sixel, symbols_truecolor, symbols_256, symbols_16 };

inline constexpr PictureOutput all_picture_outputs[] = {PictureOutput::kitty,       PictureOutput::iterm2,
                                                        PictureOutput::sixel,       PictureOutput::symbols_truecolor,
                                                        PictureOutput::symbols_256, PictureOutput::symbols_16};

const char* output_name(PictureOutput output);
bool is_symbols(PictureOutput output);

// The best output for the terminal that `envp` (a NULL-ended environment)
// describes: kitty, iTerm2 or sixel images, else Unicode symbols in direct,
// 256 or 16 colours. Inside tmux or screen always symbols.
PictureOutput choose_picture_output(char** envp);

}  // namespace frontend
