// cells2png: 80x25 cell memory (.bin) to a PNG as the VGA shows it.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/text/cell_renderer.h"
#include "platform/text/vga_font.h"
#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/screenshot/png_writer.h"

namespace {

const char usage[] =
    "Usage: cells2png [options] -o OUTPUT.png INPUT.bin\n"
    "Draws 80x25 text-mode cell memory (4000 bytes: a character and an attribute\n"
    "byte per cell) as the VGA shows it: 9x16 pixel cells, 720x400 pixels, CGA\n"
    "colours. The ninth pixel column repeats the eighth for characters 0xC0-0xDF\n"
    "and shows the background for all others. A blinking cell (attribute bit 7) is\n"
    "drawn with its glyph on (off with --blink-off); the bit does not change its\n"
    "background. The cursor is not drawn. \"-\" as INPUT.bin reads standard input.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   the PNG to write (\"-\": standard output)\n"
    "  --font FILE         a PSF1 font with 16-pixel glyphs, gzipped or not\n"
    "                      (default: /usr/share/consolefonts/default8x16.psf.gz)\n"
    "  --ice               show attribute bit 7 as a bright background instead\n"
    "  --blink-off         draw blinking cells with their glyph off\n"
    "  -h, --help          show this help\n"
    "      --version       show the version\n"
    "\n"
    "Exit status: 0 done, 1 an input cannot be taken or the PNG not written, 2 wrong usage.\n";

const cli::Tool tool{"cells2png", usage};
// Turns one input into one PNG. Wrong usage leaves as cli::UsageError and bad data as
// std::runtime_error, both passing out to the cli::run call in main; the output is written last,
// after the checks and the drawing.
int cells2png(const std::vector<std::string>& args) {
    std::string output, font_path = text::default_font_path;
    text::RenderOptions render;
    // The table binds options to the locals above, so those hold the defaults when an option is
    // absent. A 0 stands for no short letter, and true marks an option that takes a value.
    const cli::Option options[] = {
        {"output", 'o', true, cli::into(output)},
        {"font", 0, true, cli::into(font_path)},
        {"ice", 0, false, cli::flag(render.ice_colours)},
        {"blink-off", 0, false, cli::flag(render.blink_off)},
    };
    const cli::CommandLine line = cli::parse(tool, args, options, std::cout);
    // Comes before the operand checks, so a request the parser has already answered is not refused
    // for lacking an input.
    if (line.answered) return cli::exit_done;
    if (line.operands.empty()) throw cli::UsageError("no input file");
    if (line.operands.size() > 1)
        throw cli::UsageError("more than one input: " + line.operands[0] + " and " + line.operands[1]);
    if (output.empty()) throw cli::UsageError("no output file (-o)");
    const std::string& input = line.operands[0];

    constexpr std::size_t screen_bytes = text::screen_cols * text::screen_rows * 2;
    const std::string cells = cli::read_input(input, std::cin, {screen_bytes, "an 80x25 screen's cell memory"});
    // The offset is where a short input stops: 3000 bytes are reported at byte offset 3000. For
    // longer data it is capped at 4000, the first byte too many.
    if (cells.size() != screen_bytes)
        throw std::runtime_error(input + ": byte offset " + std::to_string(std::min(cells.size(), screen_bytes)) +
                                 ": " + std::to_string(cells.size()) + " bytes, not the 4000 of an 80x25 screen");
    const text::Font font = text::load_psf1(font_path);
    // Checked before drawing because the picture is 25 rows of 16 pixels, 400 high.
    if (font.height != 16)
        throw std::runtime_error(font_path + ": glyphs are " + std::to_string(font.height) + " pixels high, not 16");
    const text::Image image = text::render_cells(reinterpret_cast<const std::uint8_t*>(cells.data()), font, render);
    // The PNG is complete in memory before write_output runs, so an encoding error leaves an
    // existing output file as it was.
    cli::write_output(output, shot::encode_png(image), std::cout);
    return cli::exit_done;
}

}  // namespace

// The pointer pair makes a vector of the arguments without the program name, argv[0].
int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] { return cells2png({argv + 1, argv + argc}); });
}
