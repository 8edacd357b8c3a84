#include "platform/term/picture/picture_output.h"

#include <chafa.h>

#include <cstring>
#include <memory>

namespace frontend {
namespace {

const char* lookup(char** envp, const char* name) {
    const std::size_t n = std::strlen(name);
    for (char** e = envp; e && *e; ++e)
        if (std::strncmp(*e, name, n) == 0 && (*e)[n] == '=') return *e + n + 1;
    return nullptr;
}

bool inside_multiplexer(char** envp) {
    const char* tmux = lookup(envp, "TMUX");
    if (tmux && *tmux) return true;
    const char* term = lookup(envp, "TERM");
    return term && (std::strncmp(term, "tmux", 4) == 0 || std::strncmp(term, "screen", 6) == 0);
}

}  // namespace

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
    }
    return "?";
}

bool is_symbols(PictureOutput output) {
    return output == PictureOutput::symbols_truecolor || output == PictureOutput::symbols_256 ||
           output == PictureOutput::symbols_16;
}

PictureOutput choose_picture_output(char** envp) {
    const std::unique_ptr<ChafaTermInfo, void (*)(ChafaTermInfo*)> info(
        chafa_term_db_detect(chafa_term_db_get_default(), envp), chafa_term_info_unref);
    const auto has = [&](ChafaTermSeq seq) { return info && chafa_term_info_have_seq(info.get(), seq); };
    if (!inside_multiplexer(envp)) {
        if (has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureOutput::kitty;
        if (has(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureOutput::iterm2;
        if (has(CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureOutput::sixel;
    }
    if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return PictureOutput::symbols_truecolor;
    if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) return PictureOutput::symbols_256;
    return PictureOutput::symbols_16;
}

}  // namespace frontend
