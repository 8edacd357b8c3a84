/*
 * Puts key bytes into the machine's buffer and hands them out one at a time through getch, which
 * asks the front end for more when the buffer is empty.
 */
#include "platform/keyboard.h"

#include "platform/front_end.h"
#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/test_hooks.h"

namespace dos {
namespace {
KeyBuffer<std::uint8_t>& buffer() { return machine().keys; }
}  // namespace

void push_key(std::uint8_t byte) { buffer().push({byte}); }

void push_extended_key(std::uint8_t scan_code) { buffer().push({0, scan_code}); }

void push_keys(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A 0 in the last place has no code after it and goes in as a single byte.
        if (bytes[i] == 0 && i + 1 < bytes.size())
            push_extended_key(bytes[++i]);
        else
            push_key(bytes[i]);
    }
}

void clear_keys() { buffer().clear(); }

int key_bytes_waiting() { return static_cast<int>(buffer().size()); }

int getch() {
    // A loop, since a wait may end with the buffer still empty. An extended key takes two calls:
    // up gives 0, then 0x48 without a wait.
    while (buffer().empty()) {
        end_if_requested();
        FrontEnd* fe = front_end();
        if (!fe) exit(1);  // no keyboard at all
        fe->wait_for_keys();
    }
    return buffer().pop();
}

}  // namespace dos
