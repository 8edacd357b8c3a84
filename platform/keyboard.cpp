#include "platform/keyboard.h"

#include <deque>

#include "platform/front_end.h"
#include "platform/program.h"

namespace dos {
namespace {
std::deque<std::uint8_t> buffer;
}

void push_key(std::uint8_t byte) { buffer.push_back(byte); }

void push_extended_key(std::uint8_t scan_code) {
    buffer.push_back(0);
    buffer.push_back(scan_code);
}

void clear_keys() { buffer.clear(); }

int getch() {
    while (buffer.empty()) {
        end_if_requested();
        FrontEnd* fe = front_end();
        if (!fe) exit(1);  // no keyboard at all
        fe->wait_for_keys();
    }
    const std::uint8_t byte = buffer.front();
    buffer.pop_front();
    return byte;
}

}  // namespace dos
