/*
 * Turns a palette and a page of register numbers into terminal bytes by one of three roads: a PNG
 * for kitty and iTerm2, sixels, or symbols chosen by libchafa. The constructor fixes the placement
 * and settings for one terminal size, so a resize needs a new renderer. frame() remembers what it
 * last returned, such as cells, an image id and whether only black has been shown, and returns
 * less where it can. Its results therefore have to reach the terminal in order, after
 * clear_to_black().
 */
#include "platform/term/picture/picture_renderer.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/vga.h"

extern char** environ;

namespace frontend {
namespace {

// 4:3, as a 320x200 mode is shown on a PC monitor.
constexpr int display_width = 320, display_height = 240;
// Assumed when the terminal tells no pixel size. Symbols and PNGs depend only on the 1:2 shape,
// while a sixel image also takes its size in pixels from these.
constexpr int default_cell_width = 10, default_cell_height = 20;

// The block symbols every font of the Linux console has, and space.
constexpr char32_t console_symbols[] = {U' ',      U'\u2580', U'\u2584', U'\u2588', U'\u258C',
                                        U'\u2590', U'\u2591', U'\u2592', U'\u2593'};

// The release function is a template argument, so the deleter stores nothing and one struct serves
// each libchafa type.
template <typename T, void (*Free)(T*)>
struct Unref {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
template <typename T, void (*Free)(T*)>
using ChafaPtr = std::unique_ptr<T, Unref<T, Free>>;

ChafaCanvasMode canvas_mode_for(PictureOutput output) {
    switch (output) {
    case PictureOutput::symbols_256:
        // The 256 colours without the first 16, which terminal themes often redefine.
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
        // Only symbols_truecolor gets here, as the image outputs leave the constructor before a
        // canvas is set up.
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    }
}

}  // namespace

// Owns one reference to each libchafa object; for the image outputs all four stay null.
struct PictureRenderer::Chafa {
    ChafaPtr<ChafaTermInfo, chafa_term_info_unref> info;
    ChafaPtr<ChafaSymbolMap, chafa_symbol_map_unref> symbols;
    ChafaPtr<ChafaCanvasConfig, chafa_canvas_config_unref> config;
    ChafaPtr<ChafaCanvas, chafa_canvas_unref> canvas;
};

PictureRenderer::PictureRenderer(PictureOutput output, TerminalSize size, const ScreenSequences& sequences)
    : output_(output), chafa_(std::make_unique<Chafa>()), rgba_(std::size_t{dos::vga_bytes} * 4) {
    // At least one cell each way, so the divisions below are defined for a size of zero too.
    const int cols = std::max(1, size.cols), rows = std::max(1, size.rows);
    // Fewer pixels than cells would give cells 0 pixels wide or high, so such a size counts as
    // unknown. 800x480 pixels over 80x24 cells give cells of 10x20.
    const bool pixel_size_known = size.width_px >= cols && size.height_px >= rows;
    const int cell_width = pixel_size_known ? size.width_px / cols : default_cell_width;
    const int cell_height = pixel_size_known ? size.height_px / rows : default_cell_height;

    // An image moves the cursor below itself, so it keeps off the last row.
    int width = cols, height = is_symbols(output) ? rows : std::max(1, rows - 1);
    // width and height go in as the limits and come out as the largest 4:3 fit. 80x24 cells of
    // 10x20 pixels have room for 800x480; at full height the picture is 640x480, which is 64
    // columns.
    chafa_calc_canvas_geometry(display_width, display_height, &width, &height,
                               static_cast<float>(cell_width) / static_cast<float>(cell_height), TRUE, FALSE);
    width = std::clamp(width, 1, cols);
    height = std::clamp(height, 1, rows);
    // Half the spare cells, rounded down, go before the picture, and 1 is added for 1-based
    // positions: 64 of 80 columns start at (80 - 64) / 2 + 1 = 9.
    placement_ = {(cols - width) / 2 + 1, (rows - height) / 2 + 1, width, height};
    // cursor_to counts from 0, hence the 1 taken off the placement.
    for (int row = 0; row < height; ++row)
        row_starts_.push_back(sequences.cursor_to(placement_.row - 1 + row, placement_.col - 1));
    plain_ = sequences.plain;
    // Direct colour in the form every terminal that has it reads.
    std::string black = "\033[48;2;0;0;0m";
    // Palette outputs name black by number: 16 is the black of the 256-colour cube, outside the 16
    // colours a theme may change, and the smaller palettes have it as 0. Mono sets no colour.
    if (output == PictureOutput::symbols_256)
        black = sequences.background(16);
    else if (output == PictureOutput::symbols_16 || output == PictureOutput::symbols_8 ||
             output == PictureOutput::symbols_console)
        black = sequences.background(0);
    else if (output == PictureOutput::symbols_mono)
        black.clear();
    // The background comes before the clear, because terminals that erase in the current
    // background colour then fill the screen with it.
    clear_to_black_ = plain_ + black + sequences.clear;

    // With a wrong guess of the cell height, images placed row by row would overlap or leave gaps,
    // so an unknown size gets a single image.
    if (output == PictureOutput::sixel) {
        // One image a row of cells where the cells' size is known, else one image.
        sixel_ = pixel_size_known ? std::make_unique<SixelImage>(width, height, cell_width, cell_height)
                                  : std::make_unique<SixelImage>(1, 1, width * cell_width, height * cell_height);
        return;
    }
    if (output == PictureOutput::kitty || output == PictureOutput::iterm2) return;  // our own PNG

    // Symbols: libchafa chooses them.
    chafa_set_n_threads(1);  // threads cost more CPU than one frame needs
    Chafa& c = *chafa_;
    ChafaTermDb* db = chafa_term_db_get_default();
    c.info.reset(chafa_term_db_detect(db, environ));
    // The fallback only adds sequences that the detected entry lacks.
    const ChafaPtr<ChafaTermInfo, chafa_term_info_unref> fallback(chafa_term_db_get_fallback_info(db));
    chafa_term_info_supplement(c.info.get(), fallback.get());

    c.config.reset(chafa_canvas_config_new());
    ChafaCanvasConfig* config = c.config.get();
    chafa_canvas_config_set_geometry(config, width, height);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_canvas_mode(config, canvas_mode_for(output));
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);  // it would undo the fade
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_work_factor(config, 0.2f);  // below the default 0.5: a fade frame in well under 8 ms
    // Leaves out colour sequences equal to those in force; the codes that repeat a character or
    // skip cells stay off.
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
    c.symbols.reset(chafa_symbol_map_new());
    if (output == PictureOutput::symbols_console) {
        for (gunichar symbol : console_symbols) chafa_symbol_map_add_by_range(c.symbols.get(), symbol, symbol);
    } else {
        chafa_symbol_map_add_by_tags(c.symbols.get(),
                                     static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    }
    chafa_canvas_config_set_symbol_map(config, c.symbols.get());
    c.canvas.reset(chafa_canvas_new(config));
}

PictureRenderer::~PictureRenderer() = default;

// The result is a reference to out_, which the next call overwrites; an empty one means there is
// nothing to send. Cheaper ways are tried first: nothing for black on black, then recoloured cells
// for known pixels, and a full libchafa draw last.
const std::string& PictureRenderer::frame(const unsigned char* dac, const unsigned char* pixels) {
    Palette colour;
    for (int r = 0; r < dos::dac_registers; ++r) {
        for (int k = 0; k < 3; ++k) {
            // The top two bits of a DAC byte are ignored. Copying the high bits to the bottom
            // spreads the range evenly: 32 becomes 128 | 2 = 130, and 0 stays 0.
            const unsigned v = dac[r * 3 + k] & 0x3F;
            colour[r][k] = static_cast<std::uint8_t>(v << 2 | v >> 4);  // 6 bits to 8, 63 to 255
        }
        colour[r][3] = 0xFF;
    }
    // The screen is black from the mode switch: a black frame need not go out.
    bool black = true;
    // Judged by the colours and not by the register numbers, so a picture under an all-black
    // palette counts as black. The scan ends at the first coloured pixel.
    for (int i = 0; i < dos::vga_bytes && black; ++i)
        black = (colour[pixels[i]][0] | colour[pixels[i]][1] | colour[pixels[i]][2]) == 0;
    out_.clear();
    if (black && black_on_screen_) return out_;
    // Not set again: once something has been shown, a black frame has to be drawn to cover it.
    black_on_screen_ = false;
    if (output_ == PictureOutput::kitty || output_ == PictureOutput::iterm2) return inline_frame(dac, pixels);
    if (output_ == PictureOutput::sixel) {
        const std::string& sixels = sixel_->frame(dac, pixels, placement_.row, placement_.col);
        // Tested before wrapping, so that an unchanged frame does not send an empty update.
        if (sixels.empty()) return out_;
        out_ += begin_update;
        out_ += sixels;
        out_ += plain_;
        out_ += end_update;
        return out_;
    }
    // Only direct colour records its cells further down, so the other symbol outputs go through
    // libchafa for each frame.
    if (output_ == PictureOutput::symbols_truecolor && symbol_colours_.learned_from(pixels)) {
        // The same pixels in other colours: the symbols stay, changed colours go out.
        symbol_colours_.recolour(colour, next_cells_);
        std::string cells;
        append_changed_cells(cells, shown_cells_, next_cells_, placement_.cols, placement_.rows, placement_.row,
                             placement_.col);
        // Swapped even when no cell changed, so shown_cells_ holds the newest frame and the other
        // vector's storage is used again.
        shown_cells_.swap(next_cells_);
        if (cells.empty()) return out_;
        out_ += begin_update;
        out_ += cells;
        out_ += plain_;
        out_ += end_update;
        return out_;
    }

    // Four bytes a pixel in the order R, G, B, A; the alpha of 0xFF set above keeps each pixel
    // opaque.
    for (int i = 0; i < dos::vga_bytes; ++i) std::memcpy(&rgba_[std::size_t(i) * 4], colour[pixels[i]], 4);

    ChafaCanvas* canvas = chafa_->canvas.get();
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), dos::vga_width, dos::vga_height,
                                 dos::vga_width * 4);
    if (output_ == PictureOutput::symbols_truecolor) {
        // The cells are read back from the canvas so that a later frame with the same pixels can
        // be recoloured without drawing.
        shown_cells_.resize(static_cast<std::size_t>(placement_.cols * placement_.rows));
        for (int y = 0; y < placement_.rows; ++y)
            for (int x = 0; x < placement_.cols; ++x) {
                SymbolCell& cell = shown_cells_[static_cast<std::size_t>(y * placement_.cols + x)];
                gint fg = 0, bg = 0;
                chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
                cell = {chafa_canvas_get_char_at(canvas, x, y), static_cast<std::uint32_t>(fg) & 0xFFFFFF,
                        static_cast<std::uint32_t>(bg) & 0xFFFFFF};
            }
        // Pixels, palette and cells have to be of one and the same draw, or recolouring would
        // match cells to the wrong registers.
        symbol_colours_.learn(pixels, colour, placement_.cols, placement_.rows, shown_cells_);
    }
    GString* printed = chafa_canvas_print(canvas, chafa_->info.get());
    const std::string_view text(printed->str, printed->len);

    out_ += begin_update;
    // libchafa parts the rows with newlines, which would not lead back to the picture's left edge.
    // Each row is cut out and put behind its own cursor position instead.
    std::size_t start = 0;
    for (int row = 0; row < placement_.rows && start <= text.size(); ++row) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out_ += row_starts_[row];
        out_ += text.substr(start, end - start);
        start = end + 1;
    }
    out_ += plain_;
    out_ += end_update;
    // Freed only now, because `text` is a view into it.
    g_string_free(printed, TRUE);
    return out_;
}

// kitty and iTerm2 get an indexed PNG of the frame, stretched over the placement.
const std::string& PictureRenderer::inline_frame(const unsigned char* dac, const unsigned char* pixels) {
    out_ += begin_update;
    out_ += row_starts_[0];
    if (output_ == PictureOutput::kitty) {
        // Each frame is an image of its own id; the one before goes once the new one is up.
        const int previous = image_id_;
        // The ids run 1, 2, 1 and so on. The first frame finds 0, takes 1 and has nothing to
        // delete.
        image_id_ = previous == 1 ? 2 : 1;
        out_ += image_.kitty(dac, pixels, image_id_, placement_.cols, placement_.rows);
        if (previous) out_ += "\033_Ga=d,d=I,i=" + std::to_string(previous) + ",q=2\033\\";
    } else {
        out_ += image_.iterm2(dac, pixels, placement_.cols, placement_.rows);
    }
    out_ += plain_;
    out_ += end_update;
    return out_;
}

std::string PictureRenderer::clear_to_black() const { return clear_to_black_; }

std::string PictureRenderer::remove_images() const {
    return output_ == PictureOutput::kitty ? std::string(kitty_remove_all) : std::string();
}

}  // namespace frontend
