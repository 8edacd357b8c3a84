// crunch: ANSI art (.ans) or cell memory (.bin) to a crunched screen.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/UNCRUN_F.h"
#include "tools/crunch/encoder.h"
#include "tools/crunch/module_writer.h"
#include "tools/crunch/readers.h"

namespace {

const char usage[] =
    "Usage: crunch [options] -o OUTPUT INPUT\n"
    "Reads a picture drawn with an ANSI-art editor and writes it as a crunched screen.\n"
    "\n"
    "INPUT is ANSI art (.ans: CP437 text with colour and cursor escapes, SAUCE record\n"
    "allowed) or cell memory (.bin: a character and an attribute byte per cell).\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   where to write; raw crunched bytes unless --module is given\n"
    "  --module NAME       write a C++ data module of that name instead (needs --symbol)\n"
    "  --symbol SYMBOL     the crunched_screen the module defines\n"
    "  --format ans|bin    how to read INPUT (default: from its extension)\n"
    "  --width N           cells per row of a .bin (default: from SAUCE, else 80)\n"
    "  --crop              keep the top left 80x25 cells of a larger picture\n"
    "                      (without it a larger picture is an error)\n"
    "  --free-blanks       spaces, NULs and 0xFF on black without blink may be written\n"
    "                      as spaces in any foreground, and are left out at row ends\n"
    "  --next-rows N       append N more next-row codes after the last drawn row\n"
    "  --cells FILE        also write the 80x25 screen the result draws over a\n"
    "                      cleared screen (4000 bytes of cell memory, for cells2png)\n"
    "  -v, --verbose       tell the rows read and the bytes written\n"
    "  -h, --help          show this help\n"
    "\n"
    "Exit status: 0 done, 1 the input cannot be taken, 2 wrong usage.\n";

struct Arguments {
    std::string input;
    std::string output;
    std::string module;
    std::string symbol;
    std::string format;
    std::string cells;
    art::ReadOptions read;
    art::EncodeOptions encode;
    bool verbose = false;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int number_argument(const std::string& option, const std::string& text, int low, int high) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < low || value > high)
        throw UsageError(option + " takes a number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not \"" + text + "\"");
    return value;
}

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "-h" || arg == "--help") return std::nullopt;
        if (arg == "-o" || arg == "--output")
            args.output = value();
        else if (arg == "--module")
            args.module = value();
        else if (arg == "--symbol")
            args.symbol = value();
        else if (arg == "--format")
            args.format = value();
        else if (arg == "--cells")
            args.cells = value();
        else if (arg == "--width")
            args.read.bin_width = number_argument(arg, value(), 1, 4096);
        else if (arg == "--crop")
            args.read.crop = true;
        else if (arg == "--free-blanks")
            args.encode.free_blanks = true;
        else if (arg == "--next-rows")
            args.encode.extra_next_rows = number_argument(arg, value(), 0, 60000);
        else if (arg == "-v" || arg == "--verbose")
            args.verbose = true;
        else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("unknown option " + arg);
        else if (args.input.empty())
            args.input = arg;
        else
            throw UsageError("more than one input: " + args.input + " and " + arg);
    }
    if (args.input.empty()) throw UsageError("no input file");
    if (args.output.empty()) throw UsageError("no output file (-o)");
    if (args.module.empty() != args.symbol.empty()) throw UsageError("--module and --symbol go together");
    if (!args.symbol.empty() && !art::is_identifier(args.symbol))
        throw UsageError("--symbol " + args.symbol + " is not a C++ name");
    if (args.format.empty()) {
        std::string ext = std::filesystem::path(args.input).extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".ans" || ext == ".bin")
            args.format = ext.substr(1);
        else
            throw UsageError(args.input + ": cannot tell the format from the name; give --format ans or bin");
    }
    if (args.format != "ans" && args.format != "bin") throw UsageError("--format is ans or bin, not " + args.format);
    args.read.name = args.input;
    return args;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw art::error_in_file(path, std::string("cannot open: ") + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw art::error_in_file(path, "read error");
    return bytes;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw art::error_in_file(path, std::string("cannot create: ") + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw art::error_in_file(path, "write error");
}

int blinking_cells(const art::Picture& picture) {
    int count = 0;
    for (std::size_t i = 0; i < picture.cells.size(); ++i)
        if (picture.covered[i] && (picture.cells[i].attr & 0x80)) ++count;
    return count;
}

int run(const Arguments& args) {
    const std::vector<std::uint8_t> bytes = read_file(args.input);
    const art::Picture picture =
        args.format == "ans" ? art::read_ans(bytes, args.read) : art::read_bin(bytes, args.read);
    if (picture.ice_colours && blinking_cells(picture) > 0)
        std::cerr << args.input << ": warning: SAUCE asks for iCE colours; " << blinking_cells(picture)
                  << " cells with a bright background will blink on the magazine's screen\n";
    std::vector<std::uint8_t> data;
    try {
        data = art::crunch(picture, args.encode);
    } catch (const std::length_error& e) {
        throw art::error_in_file(args.input, e.what());
    }
    const std::string source = std::filesystem::path(args.input).filename().string();
    write_file(args.output, args.module.empty() ? std::string(data.begin(), data.end())
                                                : art::data_module(data, args.module, args.symbol, source));
    if (!args.cells.empty()) {
        std::string screen(4000, '\0');
        for (std::size_t i = 0; i < screen.size(); i += 2) screen[i] = ' ', screen[i + 1] = art::cleared_attr;
        vesk::uncrunch(data.data(), reinterpret_cast<unsigned char*>(screen.data()),
                 static_cast<unsigned short>(data.size()));
        write_file(args.cells, screen);
    }
    if (args.verbose)
        std::cerr << args.input << ": " << picture.rows << " rows, " << data.size() << " bytes crunched\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Arguments> args;
    try {
        args = parse(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "crunch: " << e.what() << "\nTry crunch --help.\n";
        return 2;
    }
    if (!args) {
        std::cout << usage;
        return 0;
    }
    try {
        return run(*args);
    } catch (const art::ReadError& e) {
        std::cerr << "crunch: " << e.what() << "\n";
        return 1;
    }
}
