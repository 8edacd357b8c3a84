// psf2cpp: the glyphs of an 8x16 console font as a C++ array, for programs
// that draw text cells without reading a font file (the browser edition).
#include <cctype>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/vga_font.h"
#include "tools/cli/command_line.h"
#include "tools/cli/files.h"

namespace {

const char usage[] =
    "Usage: psf2cpp [--font FILE] [--symbol NAME] -o OUTPUT.cpp\n"
    "Writes the 256 glyphs of a PSF1 console font with 16-pixel glyphs as the C++\n"
    "definition `const std::uint8_t NAME[4096]`: 16 bytes a glyph in code order,\n"
    "one byte a pixel row, the leftmost pixel in bit 7.\n"
    "\n"
    "Options:\n"
    "  --font FILE         the font, gzipped or not\n"
    "                      (default: /usr/share/consolefonts/default8x16.psf.gz)\n"
    "  --symbol NAME       the array's name (default: vga_font_8x16)\n"
    "  -o, --output FILE   the source to write (\"-\": standard output)\n"
    "  -h, --help          show this help\n"
    "      --version       show the version\n"
    "\n"
    "Exit status: 0 written; 1 the font cannot be read or is not 8x16, or the\n"
    "output cannot be written; 2 wrong usage.\n";

const cli::Tool tool{"psf2cpp", usage};
// Takes letters, digits and underscores with no leading digit: vga_font_8x16 passes, 8x16 and an
// empty name do not. The unsigned char matters because the <cctype> functions are undefined for
// negative values.
bool is_identifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// Builds the whole source text in memory. The extern declaration comes first because a const array
// at namespace scope otherwise has internal linkage, and other source files could not link to it.
// The bound 4096 is 256 glyphs of 16 bytes, so the caller must have checked the glyph height.
std::string source_for(const text::Font& font, const std::string& font_path, const std::string& symbol) {
    std::ostringstream out;
    out << "// Made by psf2cpp from " << font_path << ". Not to be edited.\n"
        << "#include <cstdint>\n\n"
        << "extern const std::uint8_t " << symbol << "[4096];\n"
        << "const std::uint8_t " << symbol << "[4096] = {";
    // One glyph a line: code 65 starts at byte 65 x 16 = 1040. The cast to int makes the stream
    // print numbers instead of raw characters.
    for (std::size_t i = 0; i < font.glyphs.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(font.glyphs[i]) << ',';
    out << "\n};\n";
    return out.str();
}

int psf2cpp(const std::vector<std::string>& args) {
    std::string font_path = text::default_font_path, symbol = "vga_font_8x16", output;
    const cli::Option options[] = {
        {"font", 0, true, cli::into(font_path)},
        {"symbol", 0, true, cli::into(symbol)},
        {"output", 'o', true, cli::into(output)},
    };
    const cli::CommandLine line = cli::parse(tool, args, options, std::cout);
    if (line.answered) return cli::exit_done;
    if (!line.operands.empty()) throw cli::UsageError("unexpected argument " + line.operands[0]);
    if (output.empty()) throw cli::UsageError("no output file (-o)");
    // The name is pasted unquoted into the generated source, so it is checked before the font is
    // even read.
    if (!is_identifier(symbol)) throw cli::UsageError("--symbol " + symbol + " is not a C++ name");

    const text::Font font = text::load_psf1(font_path);
    // Offset 3 is the glyph height byte in a PSF1 header, after two magic bytes and the mode.
    if (font.height != 16)
        throw std::runtime_error(font_path + ": byte offset 3: glyphs are " + std::to_string(font.height) +
                                 " pixels high, not 16");
    // The last step, so a refused font or symbol leaves an existing output file alone.
    cli::write_output(output, source_for(font, font_path, symbol), std::cout);
    return cli::exit_done;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] { return psf2cpp({argv + 1, argv + argc}); });
}
