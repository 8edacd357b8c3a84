// The crunched-screen decoder on arbitrary data and counts.
//
// Input: two bytes, little-endian, asking for a count, then the data. The
// decoder gets at most as many bytes as there are, in a heap block of exactly
// the count, and decodes into heap blocks of exactly one screen, so that
// AddressSanitizer reports any read past the count and any write outside the
// 2000 cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "screen/UNCRUN_F.h"

namespace {

using namespace vesk;

// Two fills that differ in every byte: a byte the decoder did not write still
// shows its fill, so the two results tell which cells were written.
constexpr unsigned char fill_a = 0x5A, fill_b = 0xA5;

unsigned char* decode(const unsigned char* data, unsigned short count, unsigned char fill) {
    auto* dest = static_cast<unsigned char*>(std::malloc(dos::screen_bytes));
    std::memset(dest, fill, dos::screen_bytes);
    uncrunch(data, dest, count);
    return dest;
}

// Not instrumented for coverage: its comparisons would only slow the search.
__attribute__((no_sanitize("coverage"))) void check(const unsigned char* a, const unsigned char* b,
                                                    unsigned short count) {
    for (int i = 0; i < dos::screen_bytes; i += 2) {
        const bool ch_written = a[i] == b[i];
        const bool attr_written = a[i + 1] == b[i + 1];
        // A cell is written whole, character and attribute, or not at all.
        if (ch_written != attr_written) std::abort();
        // A cell left alone keeps exactly what it held.
        if (!ch_written && (a[i] != fill_a || b[i] != fill_b || a[i + 1] != fill_a || b[i + 1] != fill_b)) std::abort();
        // Nothing is written for a count of 0.
        if (count == 0 && ch_written) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t wanted = input[0] | (input[1] << 8);
    const std::size_t available = size - 2;
    const auto count = static_cast<unsigned short>(wanted < available ? wanted : available);

    // For a count of 0 the decoder gets a null pointer: it must read nothing.
    auto* data = static_cast<unsigned char*>(count ? std::malloc(count) : nullptr);
    if (count) std::memcpy(data, input + 2, count);

    unsigned char* a = decode(data, count, fill_a);
    unsigned char* b = decode(data, count, fill_b);
    check(a, b, count);
    std::free(a);
    std::free(b);
    std::free(data);
    return 0;
}
