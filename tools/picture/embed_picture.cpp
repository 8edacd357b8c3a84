// embed_picture: turns a picture file (a picture program's stored data) into
// the C++ source that defines that data, after the picture file's own check.
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/picture/picture_file.h"

namespace {

using namespace picture;

constexpr const char* usage =
    "Usage: embed_picture PICTURE_FILE OUTPUT.cpp\n"
    "\n"
    "Checks a picture file as png2pic --check does and writes the C++ source that\n"
    "defines it as the stored data of a picture program (the global `stored`).\n"
    "\n"
    "A picture file is 66,314 bytes: the parameter block (exit_msg 0D 0A 24,\n"
    "cycle_first, cycle_offset = 3 x cycle_first and cycle_count as 16-bit\n"
    "little-endian, cycle_spill 3, work_buf 1,536 bytes of 0, fade_steps 64),\n"
    "then the picture block (palette 768 bytes of 0..63, pixels 64,000 bytes).\n"
    "PICTURE_FILE \"-\" reads standard input, OUTPUT.cpp \"-\" writes standard output.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n"
    "\n"
    "Exit status: 0 written, 1 a bad picture file or an output error, 2 usage.\n";

const cli::Tool tool{"embed_picture", usage};

// Low byte first: the bytes 2C 01 give 300. It reads two bytes without a bounds test, so the data
// must have passed check() before.
unsigned u16(const std::vector<std::uint8_t>& d, std::size_t at) { return d[at] | d[at + 1] << 8; }

// Writes n bytes from `at` as a braced list of decimal numbers, 32 to a line. The bytes 0D 0A 24
// become 13,10,36, with a comma after the last one too, which C++ allows in an initialiser.
// std::to_string takes the byte as an int, so it gives the number and not a character.
void put_bytes(std::string& out, const std::vector<std::uint8_t>& d, std::size_t at, std::size_t n) {
    out += "{";
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) out += "\n";
        out += std::to_string(d[at + i]);
        out += ',';
    }
    out += "}";
}

// The initialiser lists the fields of vesk::picshow_data in order.
std::string source_for(const std::vector<std::uint8_t>& d, const std::string& name) {
    // The text is built in memory and returned whole; nothing is written until embed passes it on.
    std::string out = "// Made by embed_picture from " + name + ". Not to be edited.\n";
    out += "#include \"picshow/PICSHOW.h\"\n\nnamespace vesk {\n\npicshow_data stored = {\n";
    put_bytes(out, d, 0, exit_msg_bytes);
    // The initialiser has no field names, so values are matched to fields by position alone: a
    // change of order in the struct needs the same change here. cycle_offset and cycle_count are
    // two bytes wide in the file and go through u16; the other parameters in this line are read as
    // single bytes.
    out += ",\n" + std::to_string(d[cycle_first_at]) + ", " + std::to_string(u16(d, cycle_offset_at)) + ", " +
           std::to_string(u16(d, cycle_count_at)) + ", " + std::to_string(d[cycle_spill_at]) + ",\n";
    put_bytes(out, d, work_buf_at, work_buf_bytes);
    out += ",\n" + std::to_string(d[fade_steps_at]) + ",\n";
    put_bytes(out, d, palette_at, palette_bytes);
    out += ",\n";
    put_bytes(out, d, pixels_at, pixel_bytes);
    out += "\n};\n\n}  // namespace vesk\n";
    return out;
}

// Reads, checks, then writes. source_for indexes the data at fixed offsets without testing its
// size, so it may run only after the check has passed.
int embed(const std::vector<std::string>& args) {
    const cli::CommandLine line = cli::parse(tool, args, {}, std::cout);
    // The command line was already answered, as with --help, so no operands are needed.
    if (line.answered) return cli::exit_done;
    if (line.operands.size() != 2) throw cli::UsageError("give a picture file and the source file to write");
    const std::string in_name = cli::name_of(line.operands[0]);
    const std::string& out_name = line.operands[1];
    const std::vector<std::uint8_t> data = read_file(line.operands[0]);
    const CheckResult checked = check(data);
    // Reports all the problems found rather than the first, so that a bad file can be mended in
    // one go.
    for (const Problem& problem : checked.problems) std::cerr << in_name << ": " << problem.located() << "\n";
    // Returns before the output is opened, so a bad picture file leaves an existing source file as
    // it was.
    if (!checked.ok()) return cli::exit_failure;
    cli::write_output(out_name, source_for(data, in_name), std::cout);
    return cli::exit_done;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's name is dropped from the arguments. The work runs inside cli::run, so errors
    // thrown by embed pass through it.
    return cli::run(tool, std::cerr, [&] { return embed({argv + 1, argv + argc}); });
}
