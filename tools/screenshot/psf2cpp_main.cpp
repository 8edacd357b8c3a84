// psf2cpp: the glyphs of an 8x16 console font as a C++ array, for programs
// that draw text cells without reading a font file (the browser edition).
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/text/vga_font.h"

namespace {

constexpr int exit_fault = 1;
constexpr int exit_usage = 2;

constexpr const char* usage = R"(Usage: psf2cpp [--font FILE] [--symbol NAME] -o OUTPUT.cpp
Writes the 256 glyphs of a PSF1 console font with 16-pixel glyphs as the C++
definition `const std::uint8_t NAME[4096]`: 16 bytes a glyph in code order,
one byte a pixel row, the leftmost pixel in bit 7.

  --font FILE     the font, gzipped or not
                  (default: /usr/share/consolefonts/default8x16.psf.gz)
  --symbol NAME   the array's name (default: vga_font_8x16)
  -o, --output F  the source to write; - for standard output
  -h, --help      show this text
  --version       show the version

Exit status: 0 written; 1 the font cannot be read or is not 8x16, or the
output cannot be written; 2 wrong usage.
)";

int usage_error(const std::string& message) {
    std::cerr << "psf2cpp: " << message << "\nTry 'psf2cpp --help'.\n";
    return exit_usage;
}

bool is_identifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

std::string source_for(const text::Font& font, const std::string& font_path, const std::string& symbol) {
    std::ostringstream out;
    out << "// Made by psf2cpp from " << font_path << ". Not to be edited.\n"
        << "#include <cstdint>\n\n"
        << "extern const std::uint8_t " << symbol << "[4096];\n"
        << "const std::uint8_t " << symbol << "[4096] = {";
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(font.glyphs[i]) << ',';
    }
    out << "\n};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string font_path = text::default_font_path, symbol = "vga_font_8x16", output;
    enum { opt_version = 1000 };
    const option options[] = {
        {"font", required_argument, nullptr, 'f'},      {"symbol", required_argument, nullptr, 's'},
        {"output", required_argument, nullptr, 'o'},    {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, opt_version}, {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":o:h", options, nullptr)) != -1;) {
        switch (c) {
        case 'f':
            font_path = optarg;
            break;
        case 's':
            symbol = optarg;
            break;
        case 'o':
            output = optarg;
            break;
        case 'h':
            std::cout << usage;
            return 0;
        case opt_version:
            std::cout << "psf2cpp 1\n";
            return 0;
        case ':':
            return usage_error(std::string(argv[optind - 1]) + " needs a value");
        default:
            return usage_error(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (optind < argc) return usage_error(std::string("unexpected argument ") + argv[optind]);
    if (output.empty()) return usage_error("no output file (-o)");
    if (!is_identifier(symbol)) return usage_error("--symbol " + symbol + " is not a C++ name");

    std::string source;
    try {
        const text::Font font = text::load_psf1(font_path);
        if (font.height != 16) {
            std::cerr << "psf2cpp: " << font_path << ": byte offset 3: glyphs are " << font.height
                      << " pixels high, not 16\n";
            return exit_fault;
        }
        source = source_for(font, font_path, symbol);
    } catch (const text::FontError& e) {
        std::cerr << "psf2cpp: " << e.what() << "\n";
        return exit_fault;
    }
    if (output == "-") {
        std::cout << source << std::flush;
        return std::cout ? 0 : exit_fault;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::cerr << "psf2cpp: " << output << ": cannot write: " << std::strerror(errno) << "\n";
        return exit_fault;
    }
    return 0;
}
