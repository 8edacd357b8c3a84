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
#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/crunch/encoder.h"
#include "tools/crunch/fixed_cells.h"
#include "tools/crunch/module_writer.h"
#include "tools/crunch/readers.h"
#include "tools/crunch/screen_settings.h"

namespace {

// parse() does not read this text: an option added to its table has to be described here as well.
const char usage[] =
    "Usage: crunch [options] -o OUTPUT INPUT\n"
    "Reads a picture drawn with an ANSI-art editor and writes it as a crunched screen.\n"
    "\n"
    "INPUT is ANSI art (.ans: CP437 text with colour and cursor escapes, SAUCE record\n"
    "allowed) or cell memory (.bin: a character and an attribute byte per cell);\n"
    "\"-\" reads standard input (then --format says which).\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   where to write (\"-\": standard output); raw crunched bytes\n"
    "                      unless --module is given\n"
    "  --module NAME       write a C++ data module of that name instead (needs --symbol)\n"
    "  --symbol SYMBOL     the crunched_screen the module defines\n"
    "  --format ans|bin    how to read INPUT (default: from its extension)\n"
    "  --width N           cells per row of a .bin (default: from SAUCE, else 80)\n"
    "  --crop              keep the top left 80x25 cells of a larger picture\n"
    "                      (without it a larger picture is an error)\n"
    "  --rows FIRST-LAST   of a taller picture, the rows the screen shows (at most 25)\n"
    "  --settings FILE     how the screen shows the art: a line \"rows: FIRST-LAST\"\n"
    "                      ('#' comments); a FILE that does not exist says nothing\n"
    "  --screen NAME       refuse art over the cells the program prints over on the\n"
    "                      built-in screen NAME (BACKGROUND: rows 1 and 25; VIEWER:\n"
    "                      the title, author and date fields and rows 6 to 25)\n"
    "  --warnings FILE     also write every warning to FILE, one a line (an empty\n"
    "                      FILE when there is none), for the build's summary\n"
    "  --free-blanks       spaces, NULs and 0xFF on black without blink may be written\n"
    "                      as spaces in any foreground, and are left out at row ends\n"
    "  --next-rows N       append N more next-row codes after the last drawn row\n"
    "  --cells FILE        also write the 80x25 screen the result draws over a\n"
    "                      cleared screen (4000 bytes of cell memory, for cells2png)\n"
    "  -v, --verbose       tell the rows read and the bytes written (on standard error)\n"
    "  -h, --help          show this help\n"
    "      --version       show the version\n"
    "\n"
    "Exit status: 0 done, 1 the input cannot be taken, 2 wrong usage.\n";

const cli::Tool tool{"crunch", usage};

// What the command line gave. An empty text means that the option was not given, which is how
// parse() and run() test for it.
struct Arguments {
    std::string input;
    std::string output;
    std::string module;
    std::string symbol;
    std::string format;
    std::string cells;
    // The row range is checked and applied by parse(), but its text is kept too: apply_settings()
    // looks at it to let --rows win over the file.
    std::string rows, settings, screen, warnings;
    art::ReadOptions read;
    art::EncodeOptions encode;
    bool verbose = false;
};

// The arguments, or nothing when --help or --version was answered.
std::optional<Arguments> parse(const std::vector<std::string>& argv) {
    Arguments args;
    // The setters hold references into args, so they may be used only while this function runs;
    // cli::parse() calls them before it returns.
    const cli::Option options[] = {
        {"output", 'o', true, cli::into(args.output)},
        {"module", 0, true, cli::into(args.module)},
        {"symbol", 0, true, cli::into(args.symbol)},
        {"format", 0, true, cli::into(args.format)},
        {"width", 0, true,
         [&](const std::string& value) {
             // The range check comes before the cast, so the long always fits an int. read_bin()
             // takes 0 as no width given, which is why the option starts at 1.
             args.read.bin_width = static_cast<int>(cli::number("--width", value, 1, 4096));
         }},
        {"crop", 0, false, cli::flag(args.read.crop)},
        {"free-blanks", 0, false, cli::flag(args.encode.free_blanks)},
        {"next-rows", 0, true,
         [&](const std::string& value) {
             args.encode.extra_next_rows = static_cast<int>(cli::number("--next-rows", value, 0, 60000));
         }},
        {"cells", 0, true, cli::into(args.cells)},
        {"verbose", 'v', false, cli::flag(args.verbose)},
        {"rows", 0, true, cli::into(args.rows)},
        {"settings", 0, true, cli::into(args.settings)},
        {"screen", 0, true, cli::into(args.screen)},
        {"warnings", 0, true, cli::into(args.warnings)},
    };
    const cli::CommandLine line = cli::parse(tool, argv, options, std::cout);
    // Must come before the checks below, or --help alone would fail for want of an input file.
    if (line.answered) return std::nullopt;
    if (line.operands.empty()) throw cli::UsageError("no input file");
    if (line.operands.size() > 1)
        throw cli::UsageError("more than one input: " + line.operands[0] + " and " + line.operands[1]);
    args.input = line.operands[0];
    if (args.output.empty()) throw cli::UsageError("no output file (-o)");
    // The two outputs would run into each other in one stream, with nothing to tell where the
    // second begins.
    if (cli::is_standard_stream(args.output) && cli::is_standard_stream(args.cells))
        throw cli::UsageError("-o - and --cells - cannot both go to standard output");
    // True when exactly one of the two is given.
    if (args.module.empty() != args.symbol.empty()) throw cli::UsageError("--module and --symbol go together");
    if (!args.symbol.empty() && !art::is_identifier(args.symbol))
        throw cli::UsageError("--symbol " + args.symbol + " is not a C++ name");
    if (args.format.empty()) {
        if (cli::is_standard_stream(args.input))
            throw cli::UsageError("standard input has no name to tell the format by; give --format ans or bin");
        // The case of the extension does not matter: "LOGO.ANS" gives ".ans", and dropping the dot
        // leaves "ans".
        std::string ext = std::filesystem::path(args.input).extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".ans" || ext == ".bin")
            args.format = ext.substr(1);
        else
            throw cli::UsageError(args.input + ": cannot tell the format from the name; give --format ans or bin");
    }
    // Needed for a --format given by the user; a format taken from the extension passes anyway.
    if (args.format != "ans" && args.format != "bin")
        throw cli::UsageError("--format is ans or bin, not " + args.format);
    // The readers and run() start their messages with this name, which is "(standard input)" for
    // "-".
    args.read.name = cli::name_of(args.input);
    if (!args.screen.empty() && !art::has_fixed_cells(args.screen))
        throw cli::UsageError("--screen is BACKGROUND or VIEWER, not " + args.screen);
    if (!args.rows.empty()) {
        // Used only to receive the parsed range; the two numbers go on into the read options.
        art::ScreenSettings rows;
        if (!art::parse_row_range(args.rows, rows))
            throw cli::UsageError("--rows takes FIRST-LAST, at most 25 rows from row 1, not \"" + args.rows + "\"");
        args.read.first_row = rows.first_row;
        args.read.row_limit = rows.row_count;
    }
    return args;
}

// Counts the cells that were really drawn and have the top attribute bit set. covered is indexed
// in step with cells.
int blinking_cells(const art::Picture& picture) {
    int count = 0;
    for (std::size_t i = 0; i < picture.cells.size(); ++i)
        if (picture.covered[i] && (picture.cells[i].attr & 0x80)) ++count;
    return count;
}

// The rows the settings file gives, unless --rows did; a file that is not there gives none.
void apply_settings(Arguments& args) {
    // Set even when the file does not exist, so that the error about a picture too tall names the
    // file in which to write the rows.
    args.read.taller_hint = "say which rows the screen shows with a line \"rows: FIRST-LAST\" in " + args.settings;
    std::error_code ec;
    // With an error code exists() does not throw; whatever it cannot find counts as no settings.
    if (!std::filesystem::exists(args.settings, ec)) return;
    const art::ScreenSettings settings = art::parse_screen_settings(
        cli::read_input(args.settings, std::cin, {64 * 1024, "a screen's settings file"}), args.settings);
    // A row_count of 0 means that the file gave no rows, and the limits then stay as they were.
    if (settings.row_count > 0 && args.rows.empty()) {
        args.read.first_row = settings.first_row;
        args.read.row_limit = settings.row_count;
    }
}

// Does the whole conversion: settings, input, checks, crunching, outputs. It takes the arguments
// by value because the settings file may still change the read options. Nothing is written to the
// outputs before reading, checks and crunching have succeeded.
int run(Arguments args) {
    // Has to come before the picture is read, since the readers cut it by these options.
    if (!args.settings.empty()) apply_settings(args);
    // Far more than a screen of art with its SAUCE record, even a tall one.
    const std::string input = cli::read_input(args.input, std::cin, {1 << 20, "a screen's art"});
    // Refused here because read_bin() would turn it into a picture without rows.
    if (input.empty()) throw art::error_in_file(args.read.name, "empty: there is no art to crunch");
    const std::vector<std::uint8_t> bytes(input.begin(), input.end());
    const art::Picture picture =
        args.format == "ans" ? art::read_ans(bytes, args.read) : art::read_bin(bytes, args.read);
    if (!args.screen.empty()) {
        const std::vector<std::string> faults = art::check_fixed_cells(picture, args.screen);
        if (!faults.empty()) {
            std::string text;
            // All faults go into one error, a line for each. The first gets no name here, as
            // error_in_file() is given it; the later lines need it added.
            for (const auto& f : faults) text += (text.empty() ? "" : "\n" + args.read.name + ": ") + f;
            throw art::error_in_file(args.read.name, text);
        }
    }
    // The reader's notices come first, then the warning that only the finished picture can give.
    std::vector<std::string> warnings = picture.notices;
    // With iCE colours the top attribute bit means a bright background, while the screen takes it
    // as blink. A picture that asks for them but has no such cell needs no warning.
    if (picture.ice_colours && blinking_cells(picture) > 0)
        warnings.push_back("SAUCE asks for iCE colours; " + std::to_string(blinking_cells(picture)) +
                           " cells with a bright background will blink on the magazine's screen");
    // Built once as text, so that standard error and the --warnings file get the same lines.
    std::string warning_lines;
    for (const auto& w : warnings) warning_lines += args.read.name + ": warning: " + w + "\n";
    std::cerr << warning_lines;
    std::vector<std::uint8_t> data;
    try {
        data = art::crunch(picture, args.encode);
    } catch (const std::length_error& e) {
        // The exception itself does not know the input, so its message is given out again with the
        // file's name.
        throw art::error_in_file(args.read.name, e.what());
    }
    // Only the last part of the path goes into the module, so its contents do not depend on the
    // directory the input was in.
    const std::string source = std::filesystem::path(args.read.name).filename().string();
    // Both outputs or neither.
    cli::Outputs outputs(std::cout);
    // For a regular file this writes only the temporary one; the old output stays in place until
    // commit().
    outputs.add(args.output, args.module.empty() ? std::string(data.begin(), data.end())
                                                 : art::data_module(data, args.module, args.symbol, source));
    if (!args.cells.empty()) {
        // 80 x 25 cells of 2 bytes each make 4000.
        std::string screen(4000, '\0');
        // Starts from a cleared screen, because cells that the crunched data skips keep what was
        // there before.
        for (std::size_t i = 0; i < screen.size(); i += 2) screen[i] = ' ', screen[i + 1] = art::cleared_attr;
        // Runs the real decoder over the bytes just made, so the file shows what the result draws,
        // not what the picture held.
        vesk::uncrunch(data.data(), reinterpret_cast<unsigned char*>(screen.data()),
                       static_cast<unsigned short>(data.size()));
        outputs.add(args.cells, screen);
    }
    // Comes after both add() calls, so that a failure in preparing the second output leaves the
    // first untouched.
    outputs.commit();
    // Written last, and written even when there are no warnings, which gives an empty file. For
    // "-" it goes to standard error, as standard output may be carrying the crunched bytes.
    if (!args.warnings.empty()) cli::write_output(args.warnings, warning_lines, std::cerr);
    // Goes to standard error for the same reason; the byte count is that of the raw data, also
    // when a module was written.
    if (args.verbose)
        std::cerr << args.read.name << ": " << picture.rows << " rows, " << data.size() << " bytes crunched\n";
    return 0;
}

}  // namespace

// cli::run() turns the exceptions thrown below into messages and exit statuses, so parsing has to
// take place inside the lambda too.
int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] {
        // Starts at argv + 1 because cli::parse() expects the arguments without the program's
        // name.
        const std::optional<Arguments> args = parse({argv + 1, argv + argc});
        // No arguments come back when --help or --version was answered, and that counts as
        // success.
        return args ? run(*args) : cli::exit_done;
    });
}
