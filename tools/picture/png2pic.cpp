#include "tools/picture/png2pic.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "tools/picture/convert.h"
#include "tools/picture/picture_file.h"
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
  png2pic --help

A picture file is the picture program's parameter block and picture block: 66,314 bytes.

Options for making one:
  --reserve REG=R,G,B   register REG holds exactly this colour (R, G, B are DAC values, 0..63);
                        may be given more than once
  --reserve-file FILE   reserved registers from FILE, one REG=R,G,B a line, '#' comments
  --cycle FIRST:COUNT   the cycle range: COUNT registers from FIRST (default 244:0, none)
  --cycle-map MAP.png   an indexed PNG of the picture's size: a pixel whose index lies in the
                        cycle range uses that register; the map's palette gives those registers'
                        colours; other indices leave the pixel to the picture
  --no-dither           map colours without dithering

The PNG is stretched to 320x200 when it has another size (box filter when shrinking, linear when
growing; 320x200 shows at 4:3, so a 4:3 image keeps its shape). Its colours are quantised with
libimagequant into the registers that are neither reserved nor in the cycle range; reserved
colours are part of the quantiser's palette, so pixels of those colours may use them. Components
become 6-bit DAC values as (v * 63 + 127) / 255.
)";

struct ConvertCommand {
    std::string input, output;
    std::vector<std::string> reserves;
    std::optional<std::string> reserve_file, cycle_map;
    std::optional<std::string> cycle;
    bool dither = true;
};

[[noreturn]] void usage_error(const std::string& message) {
    throw ToolError(message + " (png2pic --help shows the usage)");
}

const std::string& value_of(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) usage_error(args[i] + " needs a value");
    return args[++i];
}

CycleRange parse_cycle(const std::string& text) {
    const std::size_t colon = text.find(':');
    CycleRange cycle;
    const auto number = [&](std::string_view part, int& value) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    if (colon == std::string::npos || !number(std::string_view(text).substr(0, colon), cycle.first) ||
        !number(std::string_view(text).substr(colon + 1), cycle.registers))
        throw ToolError("--cycle " + text + ": expected FIRST:COUNT, two numbers");
    return cycle;
}

void print_check(const std::string& path, const CheckResult& r, std::ostream& out) {
    out << path << ": " << r.size << " bytes\n";
    if (r.size == file_bytes) {
        out << "  cycle_first " << r.cycle_first << ", cycle_offset " << r.cycle_offset << ", cycle_count "
            << r.cycle_count;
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

int run_check(const std::vector<std::string>& files, std::ostream& out) {
    if (files.empty()) usage_error("--check needs a picture file");
    bool all_ok = true;
    for (const std::string& path : files) {
        const CheckResult r = check(read_file(path));
        print_check(path, r, out);
        all_ok = all_ok && r.ok();
    }
    return all_ok ? 0 : 1;
}

// The palette with its cycle range rotated left by `steps` bytes.
std::array<Dac, register_count> after_cycle_steps(const PictureFile& file, long steps) {
    std::array<Dac, register_count> palette = file.block.palette;
    const std::size_t count = 3 * static_cast<std::size_t>(file.cycle.registers);
    if (count == 0) return palette;
    std::vector<std::uint8_t> bytes;
    for (const Dac& c : palette) bytes.insert(bytes.end(), {c.r, c.g, c.b});
    const auto begin = bytes.begin() + 3 * file.cycle.first;
    std::rotate(begin, begin + static_cast<std::ptrdiff_t>(steps % count), begin + static_cast<std::ptrdiff_t>(count));
    for (int reg = 0; reg < register_count; ++reg) palette[reg] = {bytes[3 * reg], bytes[3 * reg + 1], bytes[3 * reg + 2]};
    return palette;
}

int run_to_png(const std::vector<std::string>& args) {
    std::string input, output;
    int zoom = 1;
    long steps = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o")
            output = value_of(args, i);
        else if (args[i] == "--zoom") {
            const std::string& text = value_of(args, i);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), zoom);
            if (ec != std::errc() || end != text.data() + text.size() || zoom < 1 || zoom > 8)
                usage_error("--zoom " + text + ": expected a whole number 1..8");
        } else if (args[i] == "--cycle-steps") {
            const std::string& text = value_of(args, i);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), steps);
            if (ec != std::errc() || end != text.data() + text.size() || steps < 0)
                usage_error("--cycle-steps " + text + ": expected a whole number, 0 or more");
        } else if (args[i].starts_with("-"))
            usage_error("unknown option " + args[i]);
        else if (input.empty())
            input = args[i];
        else
            usage_error("more than one picture file given");
    }
    if (input.empty()) usage_error("--to-png needs a picture file");
    if (output.empty()) usage_error("--to-png needs -o OUT.png");
    const PictureFile file = parse(read_file(input), input);
    const std::array<Dac, register_count> palette = after_cycle_steps(file, steps);
    RgbaImage image;
    image.width = picture_width * zoom;
    image.height = picture_height * zoom;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Dac& c = palette[file.block.pixels[(y / zoom) * picture_width + x / zoom]];
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            p[0] = from_dac(c.r);
            p[1] = from_dac(c.g);
            p[2] = from_dac(c.b);
            p[3] = 255;
        }
    write_png_rgba(output, image);
    return 0;
}

int run_convert(const std::vector<std::string>& args) {
    ConvertCommand command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o")
            command.output = value_of(args, i);
        else if (a == "--reserve")
            command.reserves.push_back(value_of(args, i));
        else if (a == "--reserve-file")
            command.reserve_file = value_of(args, i);
        else if (a == "--cycle")
            command.cycle = value_of(args, i);
        else if (a == "--cycle-map")
            command.cycle_map = value_of(args, i);
        else if (a == "--no-dither")
            command.dither = false;
        else if (a.starts_with("-"))
            usage_error("unknown option " + a);
        else if (command.input.empty())
            command.input = a;
        else
            usage_error("more than one input PNG given (" + command.input + ", " + a + ")");
    }
    if (command.input.empty()) usage_error("no input PNG given");
    if (command.output.empty()) usage_error("no output file given (-o OUT.pic)");

    ConvertOptions options;
    options.dither = command.dither;
    if (command.cycle) options.cycle = parse_cycle(*command.cycle);
    if (command.reserve_file) {
        const std::vector<std::uint8_t> bytes = read_file(*command.reserve_file);
        options.reserves = parse_reserve_file(std::string(bytes.begin(), bytes.end()), *command.reserve_file);
    }
    for (const std::string& text : command.reserves) {
        Reserve reserve;
        if (auto e = parse_reserve(text, reserve))
            throw ToolError("--reserve " + text + ": column " + std::to_string(e->column) + ": " + e->message);
        options.reserves.push_back(reserve);
    }
    check_register_layout(options);
    if (options.cycle.registers > 0 && !command.cycle_map) check_cycle_map(options);

    const RgbaImage source = read_png_rgba(command.input);
    if (command.cycle_map) {
        IndexedImage map = read_png_indexed(*command.cycle_map);
        if (map.width != source.width || map.height != source.height)
            throw ToolError(*command.cycle_map + ": the cycle map is " + std::to_string(map.width) + "x" +
                            std::to_string(map.height) + ", the picture " + std::to_string(source.width) + "x" +
                            std::to_string(source.height));
        options.cycle_map = CycleMap{resample_nearest(map, picture_width, picture_height), *command.cycle_map};
    }
    PictureFile file;
    file.cycle = options.cycle;
    file.block = convert(resample(source, picture_width, picture_height), options, command.input);
    write_file(command.output, serialise(file));
    return 0;
}

}  // namespace

int run_png2pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) usage_error("nothing to do");
        if (args[0] == "--help" || args[0] == "-h") {
            out << help_text;
            return 0;
        }
        if (args[0] == "--check") return run_check({args.begin() + 1, args.end()}, out);
        if (args[0] == "--to-png") return run_to_png({args.begin() + 1, args.end()});
        return run_convert(args);
    } catch (const ToolError& e) {
        err << "png2pic: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "png2pic: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace picture
