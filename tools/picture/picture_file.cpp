/*
 * Moves picture files between bytes and the PictureFile structure, and between disk or standard
 * streams and bytes. parse works on bytes that read_file has returned and accepts them only after
 * check(). File errors of the cli layer are rethrown as ToolError, so callers here have one error
 * type to expect.
 */
#include "tools/picture/picture_file.h"

#include <algorithm>
#include <iostream>

#include "tools/cli/files.h"
#include "tools/picture/tool_error.h"

namespace picture {

// Everything after the check indexes at fixed offsets and relies on its result. The error carries
// the first problem only.
PictureFile parse(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    const CheckResult r = check(bytes);
    if (!r.ok()) throw ToolError(path + ": not a valid picture file: " + r.problems.front().message);
    PictureFile file;
    // The file counts the cycle in bytes, three to a register, while CycleRange counts registers:
    // a cycle_count of 72 becomes 24.
    file.cycle = {r.cycle_first, r.cycle_count / 3};
    for (int reg = 0; reg < register_count; ++reg) {
        const std::size_t at = palette_at + 3 * reg;
        file.block.palette[reg] = {bytes[at], bytes[at + 1], bytes[at + 2]};
    }
    // Copies up to the end of the bytes with no bound of its own; the check above has to come
    // first.
    std::copy(bytes.begin() + pixels_at, bytes.end(), file.block.pixels.begin());
    return file;
}

std::vector<std::uint8_t> read_file(const std::string& path, cli::InputLimit limit) {
    try {
        const std::string bytes = cli::read_input(path, std::cin, limit);
        return {bytes.begin(), bytes.end()};
    } catch (const cli::FileError& e) {
        throw ToolError(e.what());
    }
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    try {
        // Views the bytes as characters without copying them. The length is given explicitly, so
        // zero bytes are written like others.
        cli::write_output(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), std::cout);
    } catch (const cli::FileError& e) {
        throw ToolError(e.what());
    }
}

}  // namespace picture
