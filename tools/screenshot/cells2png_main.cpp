// cells2png: 80x25 cell memory (.bin) to a PNG as the VGA shows it.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/screenshot/cell_renderer.h"
#include "tools/screenshot/png_writer.h"
#include "platform/text/vga_font.h"

namespace {

const char usage[] =
    "Usage: cells2png [options] -o OUTPUT.png INPUT.bin\n"
    "Draws 80x25 text-mode cell memory (4000 bytes: a character and an attribute\n"
    "byte per cell) as the VGA shows it: 9x16 pixel cells, 720x400 pixels, CGA\n"
    "colours. The ninth pixel column repeats the eighth for characters 0xC0-0xDF\n"
    "and shows the background for all others. A blinking cell (attribute bit 7) is\n"
    "drawn with its glyph on; the bit does not change its background. The cursor\n"
    "is not drawn.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   the PNG to write\n"
    "  --font FILE         a PSF1 font with 16-pixel glyphs, gzipped or not\n"
    "                      (default: /usr/share/consolefonts/default8x16.psf.gz)\n"
    "  --ice               show attribute bit 7 as a bright background instead\n"
    "  -h, --help          show this help\n"
    "\n"
    "Exit status: 0 done, 1 an input cannot be taken or the PNG not written, 2 wrong usage.\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, font_path = text::default_font_path;
    shot::RenderOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw UsageError(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "-h" || arg == "--help") {
                std::cout << usage;
                return 0;
            }
            if (arg == "-o" || arg == "--output")
                output = value();
            else if (arg == "--font")
                font_path = value();
            else if (arg == "--ice")
                options.ice_colours = true;
            else if (arg.size() > 1 && arg[0] == '-')
                throw UsageError("unknown option " + arg);
            else if (input.empty())
                input = arg;
            else
                throw UsageError("more than one input: " + input + " and " + arg);
        }
        if (input.empty()) throw UsageError("no input file");
        if (output.empty()) throw UsageError("no output file (-o)");
    } catch (const UsageError& e) {
        std::cerr << "cells2png: " << e.what() << "\nTry cells2png --help.\n";
        return 2;
    }

    try {
        std::ifstream in(input, std::ios::binary);
        if (!in) throw InputError(input + ": cannot open: " + std::strerror(errno));
        const std::vector<std::uint8_t> cells((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        constexpr std::size_t screen_bytes = shot::screen_cols * shot::screen_rows * 2;
        if (cells.size() != screen_bytes)
            throw InputError(input + ": byte offset " + std::to_string(std::min(cells.size(), screen_bytes)) + ": " +
                             std::to_string(cells.size()) + " bytes, not the 4000 of an 80x25 screen");
        const text::Font font = text::load_psf1(font_path);
        if (font.height != 16)
            throw InputError(font_path + ": glyphs are " + std::to_string(font.height) + " pixels high, not 16");
        shot::write_png(shot::render_cells(cells.data(), font, options), output);
    } catch (const std::runtime_error& e) {
        std::cerr << "cells2png: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
