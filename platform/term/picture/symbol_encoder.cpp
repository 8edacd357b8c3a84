/*
 * Turns VGA frames into coloured text cells. encode() has libchafa pick symbols only when the
 * pixels differ from those last learned, then lets SymbolColours work out next_cells_ for the
 * current palette and writes the cells that differ from shown_cells_. That comparison holds only
 * while shown_cells_ matches the terminal: the screen must be cleared to black first, and the
 * bytes of each frame must reach it in order.
 */
#include "platform/term/picture/symbol_encoder.h"

#include <chafa.h>

#include <cstring>

#include "platform/term/picture/changed_cells.h"
#include "platform/vga.h"

namespace frontend {
namespace {

// The block symbols every font of the Linux console has, and space.
constexpr char32_t console_symbols[] = {U' ',      U'\u2580', U'\u2584', U'\u2588', U'\u258C',
                                        U'\u2590', U'\u2591', U'\u2592', U'\u2593'};

// Lets a unique_ptr give back its libchafa reference. The unref function is part of the type, so
// no deleter has to be passed in.
template <typename T, void (*Free)(T*)>
struct Unref {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
template <typename T, void (*Free)(T*)>
using ChafaPtr = std::unique_ptr<T, Unref<T, Free>>;

// The colours libchafa reckons with while it picks symbols. INDEXED_240 leaves out the first 16
// colours, just as SymbolPalette does for this output. The colours that are sent do not come from
// here but from SymbolPalette and SymbolColours.
ChafaCanvasMode canvas_mode_for(PictureOutput output) {
    switch (output) {
    case PictureOutput::symbols_256:
        return CHAFA_CANVAS_MODE_INDEXED_240;
    case PictureOutput::symbols_16:
        return CHAFA_CANVAS_MODE_INDEXED_16;
    case PictureOutput::symbols_8:
        return CHAFA_CANVAS_MODE_INDEXED_8;
    case PictureOutput::symbols_console:
        return CHAFA_CANVAS_MODE_INDEXED_16_8;  // bright colours in front only, as the console has them
    case PictureOutput::symbols_mono:
        return CHAFA_CANVAS_MODE_FGBG;
    default:
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    }
}

}  // namespace

// Holds one reference to each libchafa object. Members are destroyed in reverse order, so the
// canvas goes first, then the configuration and the symbol map.
struct SymbolEncoder::Chafa {
    ChafaPtr<ChafaSymbolMap, chafa_symbol_map_unref> symbols;
    ChafaPtr<ChafaCanvasConfig, chafa_canvas_config_unref> config;
    ChafaPtr<ChafaCanvas, chafa_canvas_unref> canvas;
};

SymbolEncoder::SymbolEncoder(PictureOutput output, const EncoderLayout& layout)
    : output_(output),
      layout_(layout),
      palette_(output),
      pen_(output, layout.sequences),
      chafa_(std::make_unique<Chafa>()),
      rgba_(std::size_t{dos::vga_bytes} * 4),
      shown_cells_(static_cast<std::size_t>(layout.placement.cols * layout.placement.rows),
                   SymbolCell{U' ', palette_.black(), palette_.black()}) {  // the screen is cleared to black
    // This applies to libchafa in the whole process, not just to this canvas.
    chafa_set_n_threads(1);  // threads cost more CPU than one frame needs
    Chafa& c = *chafa_;

    c.config.reset(chafa_canvas_config_new());
    ChafaCanvasConfig* config = c.config.get();
    chafa_canvas_config_set_geometry(config, layout.placement.cols, layout.placement.rows);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_canvas_mode(config, canvas_mode_for(output));
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);  // it would undo the fade
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_work_factor(config, 0.2f);  // below the default 0.5: a fade frame in well under 8 ms
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
    c.symbols.reset(chafa_symbol_map_new());
    if (output == PictureOutput::symbols_console) {
        // The range has the same first and last symbol, so it adds just that one.
        for (gunichar symbol : console_symbols) chafa_symbol_map_add_by_range(c.symbols.get(), symbol, symbol);
    } else {
        chafa_symbol_map_add_by_tags(c.symbols.get(),
                                     static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    }
    chafa_canvas_config_set_symbol_map(config, c.symbols.get());
    // Made last, because the canvas takes its own copy of the configuration and later settings
    // would not reach it.
    c.canvas.reset(chafa_canvas_new(config));
}

SymbolEncoder::~SymbolEncoder() = default;

void SymbolEncoder::encode(const VgaFrame& frame, std::string& out) {
    const Placement& at = layout_.placement;
    if (!symbol_colours_.learned_from(frame.pixels)) choose_symbols(frame);
    if (palette_.direct()) {
        symbol_colours_.recolour(frame.colours, next_cells_);
    } else {
        palette_.map(frame.colours, fg_table_, bg_table_);
        symbol_colours_.recolour(fg_table_, bg_table_, next_cells_);
    }
    // The renderer ends each frame by resetting the colours, so the pen starts the next one from
    // plain as well.
    pen_.plain();
    append_changed_cells(out, shown_cells_, next_cells_, at, layout_.sequences, pen_);
    // The cells just sent become the ones to compare with next time. The old ones may stay in
    // next_cells_, as recolour() overwrites it whole, and swapping avoids a copy.
    shown_cells_.swap(next_cells_);
}

// The symbols are chosen under the palette of this frame and then kept for as long as the pixels
// stay the same, whatever the palette does. learn() at the end is what makes learned_from() true
// for the frames that follow.
void SymbolEncoder::choose_symbols(const VgaFrame& frame) {
    const Placement& at = layout_.placement;
    // Each register number becomes the four RGBA bytes of its colour, 64,000 pixels making 256,000
    // bytes.
    for (int i = 0; i < dos::vga_bytes; ++i) std::memcpy(&rgba_[std::size_t(i) * 4], frame.colours[frame.pixels[i]], 4);
    ChafaCanvas* canvas = chafa_->canvas.get();
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), dos::vga_width, dos::vga_height,
                                 dos::vga_width * 4);
    std::vector<SymbolCell> chosen(static_cast<std::size_t>(at.cols * at.rows));
    for (int y = 0; y < at.rows; ++y)
        for (int x = 0; x < at.cols; ++x) {
            // These two colours only help learn() to split the pixels of the cell between
            // foreground and background; recolour() replaces them before anything is sent.
            gint fg = 0, bg = 0;
            chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
            chosen[static_cast<std::size_t>(y * at.cols + x)] = {chafa_canvas_get_char_at(canvas, x, y),
                                                                 static_cast<std::uint32_t>(fg) & 0xFFFFFF,
                                                                 static_cast<std::uint32_t>(bg) & 0xFFFFFF};
        }
    symbol_colours_.learn(frame.pixels, frame.colours, at.cols, at.rows, chosen);
}

}  // namespace frontend
