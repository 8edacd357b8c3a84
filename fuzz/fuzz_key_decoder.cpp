// The terminal key decoder on arbitrary input.
//
// Input: one byte giving where the escape delay passes, then the bytes from
// the terminal. Whatever arrives, only whole DOS keys may come out (a 0 is
// always followed by a scan code a PC gives), at most two key bytes for each byte
// read, and once the delay has passed nothing is held back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/term/key_decoder.h"

namespace {

// The scan codes a PC's keyboard gives after a 0.
bool known_scan_code(std::uint8_t code) {
    if (code == 0x01 || code == 0x03) return true;  // Alt+Esc, Ctrl+@
    if (code >= 0x0E && code <= 0x35) return true;  // Alt with the main block, Shift+Tab
    return code >= 0x3B && code <= 0xA5;            // F1..F10, the cursor block, with Shift, Ctrl, Alt; F11, F12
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
