#include "platform/term/program_end.h"

#include <unistd.h>

#include <cstdio>

#include "platform/term/signals.h"
#include "platform/text/utf8.h"

namespace frontend {
namespace {

// The length of the UTF-8 character at the start of `s` that is no control, or 0.
std::size_t printable_character(std::string_view s) {
    const text::Utf8Char c = text::decode_utf8(s);
    return c.valid && c.code >= 0xA0 ? c.length : 0;  // not C1 controls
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
