// Text from outside (a file, the environment, a command line) made safe to show in a message:
// no byte of it reaches the terminal as a command. The one escaping of the front ends and tools.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace text {

// What a message keeps as it is.
struct Printable {
    bool line_breaks = false;  // line feed and tab: a tool's messages are whole lines of text
    bool backslash = false;    // a backslash as itself rather than doubled: text that has its own escapes
};

// `in` with every C0 control, DEL, C1 control (as one byte or in UTF-8) and byte that is not UTF-8
// written as \xNN (\e for ESC, \a for BEL), and the backslash doubled; other UTF-8 characters are
// themselves.
inline std::string printable(std::string_view in, Printable keep = {}) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t at = 0; at < in.size();) {
        const Utf8Char c = decode_utf8(in, at);
        const auto b = static_cast<unsigned char>(in[at]);
        const bool control = !c.valid || c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0);
        if (b == '\\') {
            out += keep.backslash ? "\\" : "\\\\";
        } else if (keep.line_breaks && (b == '\n' || b == '\t')) {
            out += static_cast<char>(b);
        } else if (b == 0x1B || b == 0x07) {
            out += b == 0x1B ? "\\e" : "\\a";
        } else if (control) {
            // Each byte of the sequence, so that no part of a C1 control in UTF-8 goes out.
            for (std::size_t i = 0; i < c.length; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(in[at + i]));
                out += hex;
            }
        } else {
            out.append(in.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

}  // namespace text
