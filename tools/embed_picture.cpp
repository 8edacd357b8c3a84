// embed_picture: turns a picture file (a picture program's stored data) into
// the C++ source that defines that data, after checking it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The offsets below are the running sum of the field sizes: 3 + 1 + 2 + 2 + 1 + 1536 + 1 puts the
// palette at 1546, 768 more puts the pixels at 2314, and 64000 more ends the file at 66314.
constexpr std::size_t file_bytes = 66314;
constexpr std::size_t at_cycle_first = 3, at_cycle_offset = 4, at_cycle_count = 6, at_cycle_spill = 8;
constexpr std::size_t at_work_buf = 9, work_buf_bytes = 1536, at_fade_steps = 1545;
constexpr std::size_t at_palette = 1546, palette_bytes = 768, at_pixels = 2314, pixel_bytes = 64000;

constexpr const char* usage =
    "usage: embed_picture PICTURE_FILE OUTPUT.cpp\n"
    "\n"
    "Checks a picture file and writes the C++ source that defines it as the\n"
    "stored data of a picture program (the global `stored`).\n"
    "\n"
    "A picture file is 66,314 bytes: the parameter block (exit_msg 3 bytes\n"
    "ending in \"$\", cycle_first, cycle_offset and cycle_count as 16-bit\n"
    "little-endian, cycle_spill, work_buf 1,536 bytes, fade_steps), then the\n"
    "picture block (palette 768 bytes of 0..63, pixels 64,000 bytes).\n"
    "Checked: the size, the \"$\", cycle_offset = 3 x cycle_first,\n"
    "cycle_offset + cycle_count <= 768, every palette byte <= 63.\n"
    "Exit status: 0 written, 1 a bad picture file or an output error, 2 usage.\n";

// Low byte first: the bytes 44 and 1 give 44 + 256 = 300. There is no bounds check, so d must have
// passed the size test in check.
unsigned u16(const std::vector<unsigned char>& d, std::size_t at) { return d[at] | d[at + 1] << 8; }

// The first problem with the data, located by byte offset; nullopt when it is fine.
std::optional<std::string> check(const std::vector<unsigned char>& d) {
    std::ostringstream why;
    // Has to come first, because every later test reads at fixed offsets.
    if (d.size() != file_bytes) {
        why << "is " << d.size() << " bytes, a picture file is " << file_bytes;
        return why.str();
    }
    // The "$" may be any of the three bytes, not just the last.
    if (std::memchr(d.data(), '$', 3) == nullptr) return std::string("byte 0: exit_msg has no \"$\" in its 3 bytes");
    const unsigned first = d[at_cycle_first], offset = u16(d, at_cycle_offset), count = u16(d, at_cycle_count);
    // Three palette bytes per register: cycle_first 32 needs cycle_offset 96.
    if (offset != 3 * first) {
        why << "byte " << at_cycle_offset << ": cycle_offset " << offset << " is not 3 x cycle_first " << first;
        return why.str();
    }
    // With offset 96, a count of 672 ends exactly at 768 and passes, while 673 is refused. Both
    // values are at most 65535, so the unsigned sum cannot wrap.
    if (offset + count > palette_bytes) {
        why << "byte " << at_cycle_count << ": cycle_offset " << offset << " + cycle_count " << count
            << " passes the end of the palette (768)";
        return why.str();
    }
    for (std::size_t i = 0; i < palette_bytes; ++i) {
        if (d[at_palette + i] > 63) {
            static const char* const component[] = {"red", "green", "blue"};
            // The message gives the offset in the file, not in the palette: i = 100 is byte 1646,
            // register 33, green.
            why << "byte " << at_palette + i << ": palette register " << i / 3 << " " << component[i % 3] << " is "
                << unsigned(d[at_palette + i]) << ", above 63";
            return why.str();
        }
    }
    return std::nullopt;
}

// Writes n bytes as a braced list of decimal numbers, 32 to a line. The comma after the last one
// is allowed in a C++ initializer. The caller must keep at + n within d.
void put_bytes(std::string& out, const std::vector<unsigned char>& d, std::size_t at, std::size_t n) {
    out += "{";
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) out += "\n";
        out += std::to_string(d[at + i]);
        out += ',';
    }
    out += "}";
}

// Emits one positional initializer in the order of the file's fields, so the members of
// picshow_data must be declared in that same order. It reads d without checks and relies on check
// having passed.
std::string source_for(const std::vector<unsigned char>& d, const std::string& name) {
    std::string out = "// Made by embed_picture from " + name + ". Not to be edited.\n";
    out += "#include \"picshow/PICSHOW.h\"\n\nnamespace vesk {\n\npicshow_data stored = {\n";
    put_bytes(out, d, 0, 3);
    out += ",\n" + std::to_string(d[at_cycle_first]) + ", " + std::to_string(u16(d, at_cycle_offset)) + ", " +
           std::to_string(u16(d, at_cycle_count)) + ", " + std::to_string(d[at_cycle_spill]) + ",\n";
    put_bytes(out, d, at_work_buf, work_buf_bytes);
    out += ",\n" + std::to_string(d[at_fade_steps]) + ",\n";
    put_bytes(out, d, at_palette, palette_bytes);
    out += ",\n";
    put_bytes(out, d, at_pixels, pixel_bytes);
    out += "\n};\n\n}  // namespace vesk\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the sole argument; with two arguments "-h" is taken as a file
    // name.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string in_name = argv[1], out_name = argv[2];
    std::ifstream in(in_name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open: %s\n", in_name.c_str(), std::strerror(errno));
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() tells a failed read from the normal end of the file, which does not set it.
    if (in.bad()) {
        std::fprintf(stderr, "%s: read error\n", in_name.c_str());
        return 1;
    }
    if (const auto problem = check(data)) {
        std::fprintf(stderr, "%s: %s\n", in_name.c_str(), problem->c_str());
        return 1;
    }
    // The source is written beside the output and renamed at the end, so a failed write leaves an
    // existing output untouched. The shared directory lets rename work without crossing file
    // systems.
    const std::string temporary = out_name + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << source_for(data, in_name);
        // Flushing brings out write errors still held back by the buffer; a failed open or
        // insertion also shows here, as the stream stays in its failed state.
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.c_str());
            std::remove(temporary.c_str());
            return 1;
        }
    }
    // Runs after the inner block has closed the stream, so the complete file is what gets renamed.
    if (std::rename(temporary.c_str(), out_name.c_str()) != 0) {
        // errno is read before std::remove, which could change it.
        std::fprintf(stderr, "%s: cannot write: %s\n", out_name.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
