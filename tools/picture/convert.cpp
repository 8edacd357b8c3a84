/*
 * Turns a 320x200 RGBA picture into a block of one register number a pixel and a palette.
 * Registers come from three sources that must not overlap: reserved ones with given colours, a
 * cycle range copied from the cycle map, and the rest, which libimagequant fills. convert runs
 * both checks before the conversion, because its later indexing relies on them. Pixels the map
 * puts in the cycle range keep the map's index, and the others get the quantiser's colour. Bad
 * options and library failures throw ToolError.
 */
#include "tools/picture/convert.h"

#include <libimagequant.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "tools/picture/tool_error.h"

namespace picture {
namespace {

// One deleter for the three libimagequant handles, so a ToolError thrown midway frees what was
// made.
struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

std::string range_text(const CycleRange& cycle) {
    return std::to_string(cycle.first) + ".." + std::to_string(cycle.first + cycle.registers - 1);
}

// The reserved colours, each once, with the lowest register that holds it.
std::vector<Reserve> distinct_reserved_colours(const std::vector<Reserve>& reserves) {
    // Sorting by register first makes the lowest one win when a colour is reserved twice. If 0 and
    // 5 hold the same colour, quantised pixels use 0, and 5 just keeps its colour.
    std::vector<Reserve> sorted = reserves;
    std::sort(sorted.begin(), sorted.end(), [](const Reserve& a, const Reserve& b) { return a.reg < b.reg; });
    std::vector<Reserve> distinct;
    for (const Reserve& r : sorted)
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Reserve& d) { return d.colour == r.colour; }))
            distinct.push_back(r);
    return distinct;
}

int colour_distance(const liq_color& a, const Rgb& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

Rgb to_rgb(const Dac& c) { return {from_dac(c.r), from_dac(c.g), from_dac(c.b)}; }
// The prefix is needed: a plain to_dac here would find these overloads and not the one for a
// single channel.
Dac to_dac(const liq_color& c) { return {picture::to_dac(c.r), picture::to_dac(c.g), picture::to_dac(c.b)}; }
Dac to_dac(const Rgb& c) { return {picture::to_dac(c.r), picture::to_dac(c.g), picture::to_dac(c.b)}; }

}  // namespace

void check_register_layout(const ConvertOptions& options) {
    const CycleRange& cycle = options.cycle;
    if (cycle.first < 0 || cycle.first > 255)
        throw ToolError("cycle range: first register " + std::to_string(cycle.first) + " is not in 0..255");
    // First 240 with 16 registers ends on 255 and passes; 17 fails. Zero registers mean no cycle
    // range.
    if (cycle.registers < 0 || cycle.first + cycle.registers > register_count)
        throw ToolError("cycle range " + std::to_string(cycle.first) + ":" + std::to_string(cycle.registers) +
                        " runs past register 255");
    bool taken[register_count] = {};
    for (const Reserve& r : options.reserves) {
        if (r.reg < 0 || r.reg > 255) throw ToolError("register " + std::to_string(r.reg) + " is not in 0..255");
        if (taken[r.reg]) throw ToolError("register " + std::to_string(r.reg) + " is reserved twice");
        taken[r.reg] = true;
        if (cycle.contains(r.reg))
            throw ToolError("register " + std::to_string(r.reg) + " is both reserved and in the cycle range " +
                            range_text(cycle));
    }
    // The loop has shown the reserves to be distinct and outside the cycle range, so plain
    // subtraction counts right: 3 reserves and a cycle of 16 leave 237 of 256.
    const int free_registers = register_count - static_cast<int>(options.reserves.size()) - cycle.registers;
    if (free_registers < 1) throw ToolError("no register is left for the picture's own colours");
}

void check_cycle_map(const ConvertOptions& options) {
    const CycleRange& cycle = options.cycle;
    if (cycle.registers > 0 && !options.cycle_map)
        throw ToolError("a cycle range of " + std::to_string(cycle.registers) +
                        " registers needs a cycle map (--cycle-map) saying which pixels use it");
    // convert reads the map's palette at the register numbers themselves, so a range 16..23 needs
    // 24 entries, not 8.
    if (options.cycle_map && cycle.registers > 0 &&
        static_cast<int>(options.cycle_map->map.palette.size()) < cycle.first + cycle.registers)
        throw ToolError(options.cycle_map->name + ": its palette has " +
                        std::to_string(options.cycle_map->map.palette.size()) + " entries; the cycle range " +
                        range_text(cycle) + " needs " + std::to_string(cycle.first + cycle.registers));
}

PictureBlock convert(const RgbaImage& image, const ConvertOptions& options, const std::string& source, int* quantised) {
    // Stays 0 when the map claims every pixel and nothing is quantised.
    if (quantised) *quantised = 0;
    check_register_layout(options);
    check_cycle_map(options);
    if (image.width != picture_width || image.height != picture_height)
        throw ToolError(source + ": the picture must be 320x200 here, not " + std::to_string(image.width) + "x" +
                        std::to_string(image.height));
    const CycleRange& cycle = options.cycle;
    const IndexedImage* map = options.cycle_map ? &options.cycle_map->map : nullptr;
    if (map && (map->width != picture_width || map->height != picture_height))
        throw ToolError(options.cycle_map->name + ": the cycle map must have the picture's size");

    std::vector<bool> in_cycle(pixel_bytes, false);
    std::size_t own_pixels = pixel_bytes;
    if (map)
        for (std::size_t i = 0; i < pixel_bytes; ++i)
            if (cycle.contains(map->indices[i])) {
                in_cycle[i] = true;
                --own_pixels;
            }

    PictureBlock block;
    bool register_taken[register_count] = {};
    for (const Reserve& r : options.reserves) {
        block.palette[r.reg] = r.colour;
        register_taken[r.reg] = true;
    }
    // Without a map the checks above let through only an empty range, so `map` is not read when it
    // is null.
    for (int reg = cycle.first; reg < cycle.first + cycle.registers; ++reg) {
        block.palette[reg] = to_dac(map->palette[reg]);
        register_taken[reg] = true;
    }

    if (own_pixels > 0) {
        const std::vector<Reserve> fixed = distinct_reserved_colours(options.reserves);
        const int free_registers = register_count - static_cast<int>(options.reserves.size()) - cycle.registers;
        // Reserved colours have registers of their own, so they come on top of the free ones.
        // Three reserves with two distinct colours and a cycle of 16 give 237 + 2 = 239.
        const int max_colours = std::min(register_count, free_registers + static_cast<int>(fixed.size()));

        LiqPtr<liq_attr> attr(liq_attr_create());
        if (!attr) throw ToolError(source + ": libimagequant could not start");
        // libimagequant takes no limit below 2. With one free register and no reserves, a second
        // colour ends in the error further down.
        liq_set_max_colors(attr.get(), std::max(2, max_colours));
        liq_set_speed(attr.get(), 3);
        // The library keeps a pointer to the pixels, so `image` must stay unchanged while liq_img
        // lives.
        LiqPtr<liq_image> liq_img(
            liq_image_create_rgba(attr.get(), image.rgba.data(), picture_width, picture_height, 0));
        if (!liq_img) throw ToolError(source + ": libimagequant refused the image");
        if (map) {
            std::vector<unsigned char> importance(pixel_bytes);
            for (std::size_t i = 0; i < pixel_bytes; ++i) importance[i] = in_cycle[i] ? 0 : 255;
            // Weight 0 keeps cycle pixels from shaping the palette. The map is copied because
            // `importance` ends with this block.
            liq_image_set_importance_map(liq_img.get(), importance.data(), importance.size(), LIQ_COPY_PIXELS);
        }
        for (const Reserve& r : fixed) {
            const Rgb c = to_rgb(r.colour);
            liq_image_add_fixed_color(liq_img.get(), liq_color{c.r, c.g, c.b, 255});
        }
        liq_result* raw_result = nullptr;
        if (liq_image_quantize(liq_img.get(), attr.get(), &raw_result) != LIQ_OK || !raw_result)
            throw ToolError(source + ": libimagequant could not quantise the image");
        LiqPtr<liq_result> result(raw_result);
        liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);
        std::vector<std::uint8_t> remapped(pixel_bytes);
        if (liq_write_remapped_image(result.get(), liq_img.get(), remapped.data(), remapped.size()) != LIQ_OK)
            throw ToolError(source + ": libimagequant could not map the image");
        // Read after the remapping, which may still adjust the palette. The result owns it.
        const liq_palette* palette = liq_get_palette(result.get());
        if (quantised) *quantised = static_cast<int>(palette->count);

        // Entry of the quantiser's palette -> register.
        std::vector<int> register_of(palette->count, -1);
        // The quantiser's order is its own, so each reserved colour takes the nearest entry not
        // yet claimed. The register keeps its exact reserved colour even if the entry differs a
        // little.
        for (const Reserve& r : fixed) {
            const Rgb want = to_rgb(r.colour);
            int best = -1, best_distance = INT_MAX;
            for (unsigned e = 0; e < palette->count; ++e)
                if (register_of[e] < 0 && colour_distance(palette->entries[e], want) < best_distance) {
                    best = static_cast<int>(e);
                    best_distance = colour_distance(palette->entries[e], want);
                }
            if (best >= 0) register_of[best] = r.reg;
        }
        // Moves upwards only, so entries take free registers in rising order, skipping reserved
        // and cycle registers.
        int next_free = 0;
        for (unsigned e = 0; e < palette->count; ++e) {
            if (register_of[e] >= 0) continue;
            while (next_free < register_count && register_taken[next_free]) ++next_free;
            if (next_free == register_count) throw ToolError(source + ": more colours than free registers");
            register_of[e] = next_free;
            register_taken[next_free] = true;
            block.palette[next_free] = to_dac(palette->entries[e]);
        }
        for (std::size_t i = 0; i < pixel_bytes; ++i)
            block.pixels[i] = static_cast<std::uint8_t>(register_of[remapped[i]]);
    }
    // Has to follow the loop above, which gave cycle pixels a quantised register as well.
    if (map)
        for (std::size_t i = 0; i < pixel_bytes; ++i)
            if (in_cycle[i]) block.pixels[i] = map->indices[i];
    return block;
}

}  // namespace picture
