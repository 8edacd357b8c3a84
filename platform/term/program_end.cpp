#include "platform/term/program_end.h"

#include <unistd.h>

#include <cstdio>

#include "platform/term/signals.h"

namespace frontend {
namespace {

// The length of the UTF-8 character at the start of `s` that is no control, or 0.
std::size_t printable_character(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0, minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = c << 6 | (byte(i) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    if (c < 0xA0) return 0;  // C1 controls
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const unsigned char b = static_cast<unsigned char>(text[0]);
        std::size_t taken = 1;
        if (b == '\\') {
            out += "\\\\";
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else if (b == 0x1B) {
            out += "\\e";
        } else if (b == 0x07) {
            out += "\\a";
        } else if (b >= 0x80 && (taken = printable_character(text)) > 0) {
            out.append(text.substr(0, taken));
        } else {
            taken = 1;
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        }
        text.remove_prefix(taken);
    }
    return out;
}

bool on_a_terminal(const char* program_name, int input, int output) {
    if (::isatty(input) && ::isatty(output)) return true;
    std::fprintf(stderr, "%s: needs a terminal\n", program_name);
    return false;
}

int end_as(const char* program_name, const std::string& problem, const dos::ProgramExit& ended) {
    if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", program_name, printable(problem).c_str());
    std::fflush(stderr);
    if (ended.signal) raise_default(ended.signal);
    return ended.status;
}

}  // namespace frontend
