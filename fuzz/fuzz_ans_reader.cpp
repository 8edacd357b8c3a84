// The crunch tool's readers and encoder on arbitrary files.
//
// Input: one byte of settings, then the file. Bit 0 reads it as .bin instead
// of .ans, bit 1 crops, bit 2 lets blanks take any foreground, bits 3-7 pick a
// .bin width (0: 80). Whatever the reader takes must crunch into data that keeps
// the rules and decodes to the picture; anything else must be a ReadError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screen/UNCRUN_F.h"
#include "tools/crunch/encoder.h"
#include "tools/crunch/readers.h"

namespace {

using namespace vesk;

[[noreturn]] void fail(const char* what, int col, int row) {
    std::fprintf(stderr, "%s at column %d, row %d\n", what, col + 1, row + 1);
    std::abort();
}

bool blank(art::Cell c) { return (c.ch == ' ' || c.ch == 0 || c.ch == 0xFF) && (c.attr & 0xF0) == 0; }

void check_rules(const std::vector<std::uint8_t>& data) {
    int col = 0, row = 0;
    for (std::size_t i = 0; i < data.size();) {
        const std::uint8_t b = data[i];
        int cells = 0;
        if (b >= 32)
            cells = 1, i += 1;
        else if (b == 24)
            col = 0, ++row, i += 1;
        else if (b == 25 && i + 2 <= data.size())
            cells = data[i + 1] + 1, i += 2;
        else if (b == 26 && i + 3 <= data.size())
            cells = data[i + 1] + 1, i += 3;
        else if (b == 25 || b == 26 || b >= 28)
            fail("a run cut off or a code that does nothing", col, row);
        else
            i += 1;
        col += cells;
        if (col > 80) fail("cells past the end of the row", col, row);
    }
    if (data.empty() || data.back() != 24) fail("the last byte is not a next-row code", col, row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t settings = bytes[0];
    art::ReadOptions read;
    read.name = "fuzz";
    read.crop = settings & 2;
    read.bin_width = settings >> 3;
    art::EncodeOptions encode;
    encode.free_blanks = settings & 4;
    const std::span<const std::uint8_t> file(bytes + 1, size - 1);

    art::Picture picture;
    try {
        picture = settings & 1 ? art::read_bin(file, read) : art::read_ans(file, read);
    } catch (const art::ReadError&) {
        return 0;
    }
    if (picture.rows > 25) fail("too many rows", 0, picture.rows);
    const std::vector<std::uint8_t> data = art::crunch(picture, encode);
    check_rules(data);

    std::vector<unsigned char> screen(4000);
    for (std::size_t i = 0; i < screen.size(); i += 2) screen[i] = ' ', screen[i + 1] = 0x0F;
    uncrunch(data.data(), screen.data(), static_cast<unsigned short>(data.size()));
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const art::Cell got{screen[(row * 80 + col) * 2], screen[(row * 80 + col) * 2 + 1]};
            if (row >= picture.rows) {
                if (!(got == art::Cell{' ', 0x0F})) fail("a row below the picture was written", col, row);
                continue;
            }
            const art::Cell want = picture.at(col, row);
            if (!picture.is_covered(col, row) || (encode.free_blanks && blank(want))) {
                if (got.ch != ' ' || (got.attr & 0xF0) != 0) fail("a blank cell shows something", col, row);
            } else if (!(got == want)) {
                fail("a cell decodes wrong", col, row);
            }
        }
    return 0;
}
