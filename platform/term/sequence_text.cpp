/*
 * Writes decimal numbers and colour triples straight onto the end of a string.
 */
#include "platform/term/sequence_text.h"

namespace frontend {

void append_number(std::string& out, unsigned n) {
    // Ten digits hold any 32-bit value; they are produced lowest first and copied out backwards.
    char digits[10];
    int i = 0;
    do {
        digits[i++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (i > 0) out += digits[--i];
}

void append_rgb(std::string& out, std::uint32_t rgb) {
    append_number(out, rgb >> 16 & 0xFF);
    out += ';';
    append_number(out, rgb >> 8 & 0xFF);
    out += ';';
    append_number(out, rgb & 0xFF);
}

}  // namespace frontend
