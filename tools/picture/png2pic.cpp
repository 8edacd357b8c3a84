/*
 * Implements the png2pic command: it makes a picture file from a PNG, checks picture files, or
 * turns one back into a PNG. run_png2pic gathers the options into a Command, refuses combinations
 * that do not fit, and hands it to run_check, run_to_png or run_convert. Converting merges the
 * settings file first, then builds the register layout, matches the cycle map against the PNG at
 * its own size, and only then resizes, converts and writes. Errors are thrown as exceptions and
 * leave through cli::run.
 */
#include "tools/picture/png2pic.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>

#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/picture/convert.h"
#include "tools/picture/cycle_map_match.h"
#include "tools/picture/picture_file.h"
#include "tools/picture/picture_settings.h"
#include "tools/picture/png_io.h"
#include "tools/picture/resample.h"
#include "tools/picture/reserve_parser.h"
#include "tools/picture/tool_error.h"

namespace picture {
namespace {

constexpr const char* help_text = R"(Usage:
  png2pic IN.png -o OUT.pic [options]   make a picture file
  png2pic --check FILE.pic...           check picture files and print their parameters
  png2pic --to-png FILE.pic -o OUT.png [--zoom N] [--cycle-steps N]
                                        the picture as a PNG, for a look at what the VGA shows;
                                        --cycle-steps shows the cycle range rotated left by N
                                        bytes, as N cycle steps of the picture program leave it
  png2pic --help | --version

FILE.pic and IN.png may be "-" for standard input, OUT.pic and OUT.png "-" for standard output.

A picture file is the picture program's parameter block and picture block: 66,314 bytes.

Options for making one:
  --reserve REG=R,G,B   register REG holds exactly this colour (R, G, B are DAC values, 0..63);
                        may be given more than once
  --reserve-file FILE   reserved registers from FILE, one REG=R,G,B a line, '#' comments
  --cycle FIRST:COUNT   the cycle range: COUNT registers from FIRST (default 244:0, none)
  --cycle-map MAP.png   an indexed PNG of the picture's size: a pixel whose index lies in the
                        cycle range uses that register; the map's palette gives those registers'
                        colours; other indices leave the pixel to the picture. A map is refused
                        when fewer than half of the pixels it cycles show that colour in the
                        picture: it was made for another one
  --settings FILE       the picture's own settings: lines "cycle: FIRST:COUNT", "cycle map:
                        MAP.png", "reserve: REG=R,G,B" and "reserve file: FILE" ('#' comments;
                        files beside FILE); an option given here too is an error
  --warnings FILE       also write a warning to FILE when the picture's aspect changes (an empty
                        FILE when it does not), for the build's summary
  --no-dither           map colours without dithering

The PNG is stretched to 320x200 when it has another size (box filter when shrinking, linear when
growing; 320x200 shows at 4:3, so a 4:3 image keeps its shape). Its colours are quantised with
libimagequant into the registers that are neither reserved nor in the cycle range; reserved
colours are part of the quantiser's palette, so pixels of those colours may use them. Components
become 6-bit DAC values as (v * 63 + 127) / 255. What was done is told in one line on standard
error: the size in and shown, the change of aspect, the transparent pixels laid over black, and the
colours quantised to how many registers.
)";

const cli::Tool tool{"png2pic", help_text};

// The command line, option by option; which mode it asks for is decided after.
struct Command {
    // Both false means making a picture file.
    bool check = false, to_png = false;
    std::vector<std::string> operands;
    // The optional fields keep "not given" apart from a given value; defaults are filled in where
    // the option is used.
    std::optional<std::string> output;
    std::optional<std::string> zoom, cycle_steps;
    std::vector<std::string> reserves;
    std::optional<std::string> reserve_file, cycle_map, cycle, settings, warnings;
    bool dither = true;
    std::vector<std::string> given;  // the options given, as --name
};

using cli::UsageError;

// Reads "232:24" as first 232 and 24 registers. Only the form is tested here; whether the numbers
// make a workable range is left to check_register_layout, which run_convert calls later.
CycleRange parse_cycle(const std::string& text) {
    const std::size_t colon = text.find(':');
    CycleRange cycle;
    const auto number = [&](std::string_view part, int& value) {
        // from_chars stops at the first character that is no digit, so the comparison with the end
        // of the part is what refuses "24x". A number too large for an int is refused through ec.
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    // The colon is tested first, since the parts are cut at its position. "1:2:3" fails because
    // the second part, "2:3", is not used up.
    if (colon == std::string::npos || !number(std::string_view(text).substr(0, colon), cycle.first) ||
        !number(std::string_view(text).substr(colon + 1), cycle.registers))
        throw UsageError("--cycle " + text + ": expected FIRST:COUNT, two numbers");
    return cycle;
}

void print_check(const std::string& path, const CheckResult& r, std::ostream& out) {
    out << path << ": " << r.size << " bytes\n";
    // The parameters are shown only for a file of the right size; the problems and the verdict
    // below are printed for any size.
    if (r.size == file_bytes) {
        out << "  cycle_first " << r.cycle_first << ", cycle_offset " << r.cycle_offset << ", cycle_count "
            << r.cycle_count;
        // cycle_count is in bytes: first register 232 with count 72 shows registers 232..255, as
        // 232 + 72 / 3 - 1 = 255.
        if (r.cycle_count == 0)
            out << " (no cycle)\n";
        else
            out << " (registers " << r.cycle_first << ".." << r.cycle_first + r.cycle_count / 3 - 1 << ")\n";
        out << "  cycle_spill " << r.cycle_spill << ", fade_steps " << r.fade_steps << "\n";
        out << "  registers used by pixels " << r.registers_used << ", distinct colours " << r.distinct_colours << "\n";
    }
    for (const Problem& problem : r.problems) out << "  problem: " << problem.message << "\n";
    out << "  " << (r.ok() ? "ok" : "NOT a valid picture file") << "\n";
}

// A file that fails the check does not stop the loop, so the rest are still reported; one that
// cannot be read throws and ends the run.
int run_check(const Command& command, std::ostream& out) {
    if (command.operands.empty()) throw UsageError("--check needs a picture file");
    bool all_ok = true;
    for (const std::string& path : command.operands) {
        const CheckResult r = check(read_file(path));
        print_check(cli::name_of(path), r, out);
        all_ok = all_ok && r.ok();
    }
    // One bad file among several is enough for exit status 1.
    return all_ok ? 0 : 1;
}

// The palette with its cycle range rotated left by `steps` bytes.
std::array<Dac, register_count> after_cycle_steps(const PictureFile& file, long steps) {
    std::array<Dac, register_count> palette = file.block.palette;
    // In bytes, as the rotation is: 24 registers make 72.
    const std::size_t count = 3 * static_cast<std::size_t>(file.cycle.registers);
    // Without a cycle there is nothing to turn, and the remainder below would divide by zero.
    if (count == 0) return palette;
    std::vector<std::uint8_t> bytes;
    // The colours are laid out as one run of bytes because a step moves one byte, not one
    // register: after one step a register's red is its former green, and its blue is the next
    // register's former red.
    for (const Dac& c : palette) bytes.insert(bytes.end(), {c.r, c.g, c.b});
    const auto begin = bytes.begin() + 3 * file.cycle.first;
    // Whole turns drop out: with 72 bytes, 75 steps equal 3, and each register takes the colour of
    // the one after it, the last that of the first. `steps` must not be negative, since the
    // remainder is taken unsigned.
    std::rotate(begin, begin + static_cast<std::ptrdiff_t>(steps % count), begin + static_cast<std::ptrdiff_t>(count));
    for (int reg = 0; reg < register_count; ++reg)
        palette[reg] = {bytes[3 * reg], bytes[3 * reg + 1], bytes[3 * reg + 2]};
    return palette;
}

// Tests the command line before it reads the file, then draws each pixel through the rotated
// palette.
int run_to_png(const Command& command) {
    if (command.operands.empty()) throw UsageError("--to-png needs a picture file");
    if (command.operands.size() > 1) throw UsageError("more than one picture file given");
    if (!command.output) throw UsageError("--to-png needs -o OUT.png");
    const std::string& input = command.operands[0];
    const std::string& output = *command.output;
    const int zoom = command.zoom ? static_cast<int>(cli::number("--zoom", *command.zoom, 1, 8)) : 1;
    // The lower limit of 0 is what after_cycle_steps relies on for its remainder.
    const long steps = command.cycle_steps ? cli::number("--cycle-steps", *command.cycle_steps, 0, 1L << 30) : 0;
    const PictureFile file = parse(read_file(input), input);
    const std::array<Dac, register_count> palette = after_cycle_steps(file, steps);
    RgbaImage image;
    image.width = picture_width * zoom;
    image.height = picture_height * zoom;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Integer division repeats each picture pixel in a zoom x zoom square: at zoom 2, x 5
            // and y 3 read row 1, column 2, which is pixel 322.
            const Dac& c = palette[file.block.pixels[(y / zoom) * picture_width + x / zoom]];
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            // The palette holds 6-bit DAC values, so they are brought back to 8 bits for the PNG.
            p[0] = from_dac(c.r);
            p[1] = from_dac(c.g);
            p[2] = from_dac(c.b);
            p[3] = 255;
        }
    write_png_rgba(output, image);
    return 0;
}

// The settings file's lines, as if given as options; one given both ways is refused.
Command with_settings(Command command) {
    // Works on its own copy of the command, which it returns; the caller's stays as given.
    // command.settings must be set.
    const std::vector<std::uint8_t> bytes = read_file(*command.settings);
    const PictureSettings settings =
        parse_picture_settings(std::string(bytes.begin(), bytes.end()), cli::name_of(*command.settings));
    // Fills an option from the settings file. A value missing from the file leaves the option
    // alone, and one given in both places is an error, so neither silently wins.
    const auto take = [&](std::optional<std::string>& option, const std::optional<std::string>& value,
                          const char* name) {
        if (!value) return;
        if (option) throw UsageError(std::string(name) + " is given both here and in " + *command.settings);
        option = value;
    };
    take(command.cycle, settings.cycle, "--cycle");
    take(command.cycle_map, settings.cycle_map, "--cycle-map");
    take(command.reserve_file, settings.reserve_file, "--reserve-file");
    // Reserves are joined instead of refused, those of the command line first.
    command.reserves.insert(command.reserves.end(), settings.reserves.begin(), settings.reserves.end());
    return command;
}

// "4:3", or the ratio as a decimal when it is no small fraction.
std::string aspect_text(int width, int height) {
    // The first d that divides evenly gives the ratio in lowest terms: 320x200 fails for 1 to 4,
    // then 1600 / 200 gives "8:5". The height must not be 0.
    for (int d = 1; d <= 16; ++d)
        if ((static_cast<long>(width) * d) % height == 0)
            return std::to_string(static_cast<long>(width) * d / height) + ":" + std::to_string(d);
    char text[32];
    // Reached when the lowest denominator is above 16: 1366x768 is 683:384 and becomes "1.78:1".
    std::snprintf(text, sizeof text, "%.2f:1", static_cast<double>(width) / height);
    return text;
}

// How the picture's shape changes on the 4:3 screen, or "" when it does not.
std::string aspect_change(const RgbaImage& source) {
    // 320x200 is 8:5 by its numbers but is the screen's own size, so it would be wrongly reported
    // as changed by the calculation below.
    if (source.width == picture_width && source.height == picture_height) return "";
    // Shown at 4:3: widths change by this factor against heights.
    const double factor = (4.0 / 3.0) * source.height / source.width;
    // Half a percent either way counts as unchanged, so sizes rounded to whole pixels give no
    // warning.
    if (factor > 0.995 && factor < 1.005) return "";
    char change[64];
    std::snprintf(change, sizeof change, " (widths x%.2f)", factor);
    // 1920x1080 has the factor 0.75 and gives "aspect 16:9 squeezed to 4:3 (widths x0.75)";
    // 1280x1024 has 1.07 and is stretched.
    return std::string("aspect ") + aspect_text(source.width, source.height) +
           (factor < 1 ? " squeezed" : " stretched") + " to 4:3" + change;
}

// One line: what became of the PNG (`source`) as the 320x200 picture quantised (`shown`).
std::string summary(const std::string& input, const RgbaImage& source, const RgbaImage& shown, int quantised,
                    const CycleRange& cycle) {
    std::string line = input + ": " + std::to_string(source.width) + "x" + std::to_string(source.height) + " -> " +
                       std::to_string(picture_width) + "x" + std::to_string(picture_height) + " shown at 4:3, ";
    const std::string change = aspect_change(source);
    const bool native = source.width == picture_width && source.height == picture_height;
    // An empty change has two causes: 320x200 is "pixel for pixel", while 640x480 was resized but
    // is "aspect kept".
    line += !change.empty() ? change : native ? "pixel for pixel" : "aspect kept";
    long transparent = 0;
    // Counted in the PNG as read, before resizing, and partly transparent pixels count too.
    for (std::size_t i = 3; i < source.rgba.size(); i += 4) transparent += source.rgba[i] < 255;
    std::set<std::uint32_t> colours;
    // Counted in the resized image, since that is what was quantised; resizing can add or remove
    // colours. The three components are packed into one number so that the set can compare them.
    for (std::size_t i = 0; i < shown.rgba.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(shown.rgba[i] << 16 | shown.rgba[i + 1] << 8 | shown.rgba[i + 2]));
    line += ", " +
            (transparent == 0
                 ? std::string("no transparent pixels")
                 : std::to_string(transparent) + (transparent == 1 ? " transparent pixel" : " transparent pixels") +
                       " laid over black") +
            ", " + std::to_string(colours.size()) + (colours.size() == 1 ? " colour" : " colours") + " quantised to " +
            std::to_string(quantised) + (quantised == 1 ? " register" : " registers");
    if (cycle.registers > 0) line += " (and " + std::to_string(cycle.registers) + " cycled from the map)";
    return line;
}

// The order matters: merge settings, collect reserves, check the layout, read the PNG and map,
// convert, write. An error before the write leaves the output file untouched.
int run_convert(const Command& given, std::ostream& err) {
    // Merged first, so the code below need not know where an option came from.
    const Command command = given.settings ? with_settings(given) : given;
    if (command.operands.empty()) throw UsageError("no input PNG given");
    if (command.operands.size() > 1)
        throw UsageError("more than one input PNG given (" + command.operands[0] + ", " + command.operands[1] + ")");
    if (!command.output) throw UsageError("no output file given (-o OUT.pic)");
    const std::string& input = command.operands[0];

    ConvertOptions settings;
    settings.dither = command.dither;
    if (command.cycle) settings.cycle = parse_cycle(*command.cycle);
    if (command.reserve_file) {
        // The default limit is for picture files; a reserve file gets its own of 64 KiB.
        const std::vector<std::uint8_t> bytes = read_file(*command.reserve_file, {64 * 1024, "a reserve file"});
        // This assigns the whole list, so it has to come before the loop that appends the single
        // reserves.
        settings.reserves = parse_reserve_file(std::string(bytes.begin(), bytes.end()), *command.reserve_file);
    }
    for (const std::string& text : command.reserves) {
        Reserve reserve;
        // A result that tests true is the error, with the column inside the option's text;
        // otherwise `reserve` has been filled.
        if (auto e = parse_reserve(text, reserve))
            throw UsageError("--reserve " + text + ": column " + std::to_string(e->column) + ": " + e->message);
        settings.reserves.push_back(reserve);
    }
    // Done before the images are read, so clashing registers are reported without decoding a PNG.
    check_register_layout(settings);
    // Refuses a range that has no map. When a map is named, settings.cycle_map is still empty at
    // this point, and the same call would refuse a proper request.
    if (settings.cycle.registers > 0 && !command.cycle_map) check_cycle_map(settings);

    const RgbaImage source = read_png_rgba(input);
    if (command.cycle_map) {
        IndexedImage map = read_png_indexed(*command.cycle_map);
        // The match below pairs pixels by number, which means nothing unless both sizes are equal.
        if (map.width != source.width || map.height != source.height)
            throw ToolError(*command.cycle_map + ": the cycle map is " + std::to_string(map.width) + "x" +
                            std::to_string(map.height) + ", the picture " + std::to_string(source.width) + "x" +
                            std::to_string(source.height));
        // Compared at the original size, before resizing blends neighbouring colours and moves
        // them away from the map's.
        check_map_belongs(source, cli::name_of(input), map, cli::name_of(*command.cycle_map), settings.cycle);
        // Indices name registers and cannot be averaged: 232 and 240 would blend to 236, an
        // unrelated register. Nearest sampling keeps each index one that the map holds.
        settings.cycle_map = CycleMap{resample_nearest(map, picture_width, picture_height), *command.cycle_map};
    }
    PictureFile file;
    file.cycle = settings.cycle;
    int quantised = 0;
    const RgbaImage shown = resample(source, picture_width, picture_height);
    file.block = convert(shown, settings, input, &quantised);
    write_file(*command.output, serialise(file));
    err << summary(cli::name_of(input), source, shown, quantised, settings.cycle) << "\n";
    if (command.warnings) {
        const std::string change = aspect_change(source);
        // Without a change the text is empty but the file is still written, so a warning from an
        // earlier run does not linger.
        const std::string warning = change.empty() ? "" : cli::name_of(input) + ": warning: " + change + "\n";
        write_file(*command.warnings, std::vector<std::uint8_t>(warning.begin(), warning.end()));
    }
    return 0;
}

// Options that belong to one mode only, and standard input for one input at most.
void refuse_mixed_modes(const Command& command) {
    // Null stands for making a picture file, which has no option of its own to name in the
    // message.
    const char* const mode = command.check ? "--check" : command.to_png ? "--to-png" : nullptr;
    for (const std::string& given : command.given) {
        const bool to_png_only = given == "--zoom" || given == "--cycle-steps";
        const bool convert_only = given == "--reserve" || given == "--reserve-file" || given == "--cycle" ||
                                  given == "--cycle-map" || given == "--no-dither" || given == "--settings" ||
                                  given == "--warnings";
        // Three cases: a --to-png option outside that mode, a converting option in either other
        // mode, and an output file with --check. --zoom alone gives "--zoom does not go with
        // making a picture file".
        if ((to_png_only && !command.to_png) || (convert_only && mode) || (given == "--output" && command.check))
            throw UsageError(given + " does not go with " + (mode ? mode : "making a picture file"));
    }
    // Standard input can be read through just once, so a second "-" would find nothing left. Each
    // test adds 0 or 1.
    int standard_inputs = 0;
    for (const std::string& operand : command.operands) standard_inputs += cli::is_standard_stream(operand);
    for (const auto& file : {command.reserve_file, command.cycle_map, command.settings})
        standard_inputs += file && cli::is_standard_stream(*file);
    if (standard_inputs > 1) throw UsageError("only one input can be standard input (\"-\")");
}

}  // namespace

int run_png2pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return cli::run(tool, err, [&] {
        Command command;
        // Each entry gives the long name, the short letter or 0, whether a value follows, and what
        // to do with it. The actions write into `command`, so it has to outlive the call of parse.
        const cli::Option options[] = {
            {"output", 'o', true, cli::into(command.output)},
            {"check", 0, false, cli::flag(command.check)},
            {"to-png", 0, false, cli::flag(command.to_png)},
            {"zoom", 0, true, cli::into(command.zoom)},
            {"cycle-steps", 0, true, cli::into(command.cycle_steps)},
            {"reserve", 0, true, [&](const std::string& value) { command.reserves.push_back(value); }},
            {"reserve-file", 0, true, cli::into(command.reserve_file)},
            {"cycle", 0, true, cli::into(command.cycle)},
            {"cycle-map", 0, true, cli::into(command.cycle_map)},
            {"no-dither", 0, false, [&](const std::string&) { command.dither = false; }},
            {"settings", 0, true, cli::into(command.settings)},
            {"warnings", 0, true, cli::into(command.warnings)},
        };
        const cli::CommandLine line = cli::parse(tool, args, options, out);
        command.given = line.given;
        // Comes before the tests below, so a request for help or the version is not refused for
        // lacking anything else.
        if (line.answered) return cli::exit_done;
        if (args.empty()) throw UsageError("nothing to do");
        if (command.check && command.to_png) throw UsageError("--check and --to-png do not go together");
        command.operands = line.operands;
        // Needs both `given` and `operands`, so it follows their assignment, and it runs before
        // any mode opens a file.
        refuse_mixed_modes(command);
        if (command.check) return run_check(command, out);
        if (command.to_png) return run_to_png(command);
        return run_convert(command, err);
    });
}

}  // namespace picture
