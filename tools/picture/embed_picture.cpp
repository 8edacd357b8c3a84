// embed_picture: turns a picture file (a picture program's stored data) into
// the C++ source that defines that data, after the picture file's own check.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/picture/picture_file.h"
#include "tools/picture/tool_error.h"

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
    "Exit status: 0 written, 1 a bad picture file or an output error, 2 usage.\n";

unsigned u16(const std::vector<std::uint8_t>& d, std::size_t at) { return d[at] | d[at + 1] << 8; }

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
    std::string out = "// Made by embed_picture from " + name + ". Not to be edited.\n";
    out += "#include \"picshow/PICSHOW.h\"\n\nnamespace vesk {\n\npicshow_data stored = {\n";
    put_bytes(out, d, 0, exit_msg_bytes);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string in_name = argv[1], out_name = argv[2];
    try {
        const std::vector<std::uint8_t> data = read_file(in_name);
        const CheckResult checked = check(data);
        for (const Problem& problem : checked.problems)
            std::fprintf(stderr, "%s: %s\n", in_name.c_str(), problem.located().c_str());
        if (!checked.ok()) return 1;
        const std::string source = source_for(data, in_name);
        write_file(out_name, std::vector<std::uint8_t>(source.begin(), source.end()));
    } catch (const ToolError& e) {
        std::fprintf(stderr, "embed_picture: %s\n", e.what());
        return 1;
    }
    return 0;
}
