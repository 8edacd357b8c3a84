/*
 * Turns a picture into the bytes of its file and checks such bytes against the same layout.
 * serialise appends the fields one after another, so the order of its statements is the layout,
 * while check reads them back through the offsets that the header takes from the stored struct.
 * Only a wrong size ends the check early; the other breaches are gathered in one result, next to
 * the values that were read.
 */
#include "picshow/picture_format.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace picture {
namespace {

void put_u16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low byte first: DC 02 gives 0xDC + 0x200 = 732. The caller must know that at + 1 is inside the
// vector.
int get_u16(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

}  // namespace

std::string Problem::located() const { return at ? "byte " + std::to_string(*at) + ": " + message : message; }

std::vector<std::uint8_t> serialise(const PictureFile& file) {
    std::vector<std::uint8_t> out;
    out.reserve(file_bytes);
    out.insert(out.end(), valid_exit_msg.begin(), valid_exit_msg.end());
    out.push_back(static_cast<std::uint8_t>(file.cycle.first));
    // The default range, first 244 with no registers, is stored as offset 732 and count 0.
    put_u16(out, 3 * file.cycle.first);
    put_u16(out, 3 * file.cycle.registers);
    out.push_back(valid_cycle_spill);
    out.insert(out.end(), work_buf_bytes, 0);
    out.push_back(valid_fade_steps);
    for (const Dac& c : file.block.palette) out.insert(out.end(), {c.r, c.g, c.b});
    // The vector's length is not fixed by its type: it must hold exactly pixel_bytes, or check
    // will refuse the result for its size.
    out.insert(out.end(), file.block.pixels.begin(), file.block.pixels.end());
    return out;
}

CheckResult check(const std::vector<std::uint8_t>& bytes) {
    CheckResult r;
    r.size = bytes.size();
    const auto problem = [&r](std::optional<std::size_t> at, std::string message) {
        r.problems.push_back({at, std::move(message)});
    };
    // The reads below index fixed offsets without a bounds test, so nothing past this point may
    // run on another size.
    if (bytes.size() != file_bytes) {
        problem(std::nullopt, "size is " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(file_bytes));
        return r;
    }
    if (!std::equal(valid_exit_msg.begin(), valid_exit_msg.end(), bytes.begin()))
        problem(0, "exit_msg is not 0D 0A 24");
    r.cycle_first = bytes[cycle_first_at];
    r.cycle_offset = get_u16(bytes, cycle_offset_at);
    r.cycle_count = get_u16(bytes, cycle_count_at);
    r.cycle_spill = bytes[cycle_spill_at];
    r.fade_steps = bytes[fade_steps_at];
    if (r.cycle_offset != 3 * r.cycle_first)
        problem(cycle_offset_at, "cycle_offset " + std::to_string(r.cycle_offset) + " is not 3 * cycle_first (" +
                                     std::to_string(3 * r.cycle_first) + ")");
    // With first = 244 the offset is 732, which leaves 36 bytes, or 12 registers; a count of 39
    // reaches 771 and is reported.
    if (r.cycle_offset + r.cycle_count > static_cast<int>(palette_bytes))
        problem(cycle_count_at, "cycle_offset + cycle_count = " + std::to_string(r.cycle_offset + r.cycle_count) +
                                    " is past the palette's 768 bytes");
    if (r.cycle_count % 3 != 0)
        problem(cycle_count_at, "cycle_count " + std::to_string(r.cycle_count) + " is not a whole number of registers");
    if (r.cycle_spill != valid_cycle_spill)
        problem(cycle_spill_at, "cycle_spill is " + std::to_string(r.cycle_spill) + ", not 3");
    // One report stands for the whole buffer, which could otherwise add 1536 problems.
    for (std::size_t i = 0; i < work_buf_bytes; ++i)
        if (bytes[work_buf_at + i] != 0) {
            problem(work_buf_at + i, "work_buf byte " + std::to_string(i) + " is not 0");
            break;
        }
    if (r.fade_steps != valid_fade_steps)
        problem(fade_steps_at, "fade_steps is " + std::to_string(r.fade_steps) + ", not 64");
    static const char* const component[3] = {"red", "green", "blue"};
    // Each bad component is reported: i = 733 is register 244, green.
    for (std::size_t i = 0; i < palette_bytes; ++i)
        if (bytes[palette_at + i] > 63)
            problem(palette_at + i, "register " + std::to_string(i / 3) + " " + component[i % 3] + " is " +
                                        std::to_string(bytes[palette_at + i]) + ", above 63");
    bool used[register_count] = {};
    for (std::size_t i = 0; i < pixel_bytes; ++i) used[bytes[pixels_at + i]] = true;
    // The set merges registers of equal colour: two used registers that both hold 0, 0, 0 count as
    // two registers but one colour.
    std::set<std::tuple<int, int, int>> colours;
    for (int reg = 0; reg < register_count; ++reg)
        if (used[reg]) {
            ++r.registers_used;
            const std::size_t at = palette_at + 3 * reg;
            colours.emplace(bytes[at], bytes[at + 1], bytes[at + 2]);
        }
    r.distinct_colours = static_cast<int>(colours.size());
    return r;
}

}  // namespace picture
