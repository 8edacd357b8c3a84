#include "tools/picture/picture_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include "tools/picture/tool_error.h"

namespace picture {
namespace {

constexpr std::uint8_t kExitMsg[3] = {0x0D, 0x0A, 0x24};

void put_u16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

int get_u16(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

}  // namespace

std::vector<std::uint8_t> serialise(const PictureFile& file) {
    std::vector<std::uint8_t> out;
    out.reserve(kFileBytes);
    out.insert(out.end(), std::begin(kExitMsg), std::end(kExitMsg));
    out.push_back(static_cast<std::uint8_t>(file.cycle.first));
    put_u16(out, 3 * file.cycle.first);
    put_u16(out, 3 * file.cycle.registers);
    out.push_back(kCycleSpill);
    out.insert(out.end(), kWorkBufBytes, 0);
    out.push_back(kFadeSteps);
    for (const Dac& c : file.block.palette) out.insert(out.end(), {c.r, c.g, c.b});
    out.insert(out.end(), file.block.pixels.begin(), file.block.pixels.end());
    return out;
}

CheckResult check(const std::vector<std::uint8_t>& bytes) {
    CheckResult r;
    r.size = bytes.size();
    if (bytes.size() != kFileBytes) {
        r.problems.push_back("size is " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kFileBytes));
        return r;
    }
    if (std::memcmp(bytes.data(), kExitMsg, 3) != 0) r.problems.push_back("exit_msg is not 0D 0A 24");
    r.cycle_first = bytes[3];
    r.cycle_offset = get_u16(bytes, 4);
    r.cycle_count = get_u16(bytes, 6);
    r.cycle_spill = bytes[8];
    r.fade_steps = bytes[9 + kWorkBufBytes];
    if (r.cycle_offset != 3 * r.cycle_first)
        r.problems.push_back("cycle_offset " + std::to_string(r.cycle_offset) + " is not 3 * cycle_first (" +
                             std::to_string(3 * r.cycle_first) + ")");
    if (r.cycle_offset + r.cycle_count > static_cast<int>(kPaletteBytes))
        r.problems.push_back("cycle_offset + cycle_count = " + std::to_string(r.cycle_offset + r.cycle_count) +
                             " is past the palette's 768 bytes");
    if (r.cycle_count % 3 != 0)
        r.problems.push_back("cycle_count " + std::to_string(r.cycle_count) + " is not a whole number of registers");
    if (r.cycle_spill != kCycleSpill)
        r.problems.push_back("cycle_spill is " + std::to_string(r.cycle_spill) + ", not 3");
    for (std::size_t i = 0; i < kWorkBufBytes; ++i)
        if (bytes[9 + i] != 0) {
            r.problems.push_back("work_buf byte " + std::to_string(i) + " is not 0");
            break;
        }
    if (r.fade_steps != kFadeSteps) r.problems.push_back("fade_steps is " + std::to_string(r.fade_steps) + ", not 64");
    static const char* const kComponent[3] = {"red", "green", "blue"};
    for (std::size_t i = 0; i < kPaletteBytes; ++i)
        if (bytes[kPaletteOffset + i] > 63)
            r.problems.push_back("register " + std::to_string(i / 3) + " " + kComponent[i % 3] + " is " +
                                 std::to_string(bytes[kPaletteOffset + i]) + ", above 63");
    bool used[kRegisters] = {};
    for (std::size_t i = 0; i < kPixelBytes; ++i) used[bytes[kPixelsOffset + i]] = true;
    std::set<std::tuple<int, int, int>> colours;
    for (int reg = 0; reg < kRegisters; ++reg)
        if (used[reg]) {
            ++r.registers_used;
            const std::size_t at = kPaletteOffset + 3 * reg;
            colours.emplace(bytes[at], bytes[at + 1], bytes[at + 2]);
        }
    r.distinct_colours = static_cast<int>(colours.size());
    return r;
}

PictureFile parse(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    const CheckResult r = check(bytes);
    if (!r.ok()) throw ToolError(path + ": not a valid picture file: " + r.problems.front());
    PictureFile file;
    file.cycle = {r.cycle_first, r.cycle_count / 3};
    for (int reg = 0; reg < kRegisters; ++reg) {
        const std::size_t at = kPaletteOffset + 3 * reg;
        file.block.palette[reg] = {bytes[at], bytes[at + 1], bytes[at + 2]};
    }
    std::copy(bytes.begin() + kPixelsOffset, bytes.end(), file.block.pixels.begin());
    return file;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(path + ": cannot open: " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError(path + ": cannot read");
    return bytes;
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw ToolError(path + ": cannot create: " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw ToolError(path + ": cannot write");
}

}  // namespace picture
