// The terminal key decoder on arbitrary input.
//
// Input: one byte giving where the escape delay passes, then the bytes from
// the terminal. Whatever arrives, only whole DOS keys may come out (a 0 is
// always followed by a known scan code), at most two key bytes for each byte
// read, and once the delay has passed nothing is held back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/term/key_decoder.h"

namespace {

bool known_scan_code(std::uint8_t code) {
    switch (code) {
    case 0x03:
    case 0x0F:  // Ctrl-@, Shift-Tab
    case 0x47:
    case 0x48:
    case 0x49:
    case 0x4B:
    case 0x4D:  // Home, Up, PgUp, Left, Right
    case 0x4F:
    case 0x50:
    case 0x51:
    case 0x52:
    case 0x53:  // End, Down, PgDn, Ins, Del
    case 0x85:
    case 0x86:  // F11, F12
        return true;
    }
    return code >= 0x3B && code <= 0x44;  // F1..F10
}

void check(const frontend::KeyDecoder::Keys& keys, std::size_t bytes_read) {
    if (keys.size() > 2 * bytes_read) std::abort();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != 0) continue;
        if (i + 1 >= keys.size() || !known_scan_code(keys[i + 1])) std::abort();
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t split = 1 + data[0] % size;
    frontend::KeyDecoder decoder;
    frontend::KeyDecoder::Keys keys;
    for (std::size_t i = 1; i < size; ++i) {
        if (i == split) {
            decoder.expire(keys);
            if (decoder.pending()) std::abort();
        }
        decoder.feed(data[i], keys);
    }
    decoder.expire(keys);
    if (decoder.pending()) std::abort();
    check(keys, size - 1);
    return 0;
}
