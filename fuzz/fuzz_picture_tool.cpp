// The picture tool's parsers: reserve files, and picture files checked and read back.
//
// Input: one byte choosing what to feed, then the data.
//   0: the data as a reserve file.
//   1: the data as a whole picture file (any size).
//   2: the data laid over the start of a valid picture file; when the result passes the check,
//      reading it and writing it again must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tools/picture/picture_file.h"
#include "tools/picture/reserve_parser.h"
#include "tools/picture/tool_error.h"

using namespace picture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        try {
            for (const Reserve& r :
                 parse_reserve_file(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz"))
                if (r.reg < 0 || r.reg > 255 || r.colour.r > 63 || r.colour.g > 63 || r.colour.b > 63) std::abort();
        } catch (const ToolError&) {}
    } else if (mode == 1) {
        const CheckResult r = check(std::vector<std::uint8_t>(data, data + size));
        if (r.ok() != (r.size == file_bytes && r.problems.empty())) std::abort();
    } else {
        std::vector<std::uint8_t> bytes = serialise(PictureFile{});
        for (std::size_t i = 0; i < size && i < bytes.size(); ++i) bytes[i] = data[i];
        if (check(bytes).ok()) {
            if (serialise(parse(bytes, "fuzz")) != bytes) std::abort();
        } else {
            try {
                parse(bytes, "fuzz");
                std::abort();  // a file that fails the check must not be read
            } catch (const ToolError&) {}
        }
    }
    return 0;
}
