#include "screen/UNCRUN_F.h"

#include "platform/console.h"

namespace vesk {

// Fills `cells` cells from byte offset `pos` with one character and attribute,
// stopping at the end of the screen.
static void store_run(unsigned char* dest, long pos, int cells, unsigned char ch, unsigned char attr) {
    const long end = pos + 2L * cells;
    const long stop = end < dos::screen_bytes ? end : dos::screen_bytes;
    for (long p = pos; p < stop; p += 2) {
        dest[p] = ch;
        dest[p + 1] = attr;
    }
}

void uncrunch(const unsigned char* data, unsigned char* dest, unsigned short count) {
    unsigned char attr = 0x00;
    long row_start = 0;  // byte offsets into the cell memory
    long pos = 0;
    unsigned int i = 0;

    while (i < count) {
        const unsigned char b = data[i];
        const unsigned int left = count - i;
        if (b >= 32) {
            store_run(dest, pos, 1, b, attr);
            pos += 2;
            i += 1;
        } else if (b <= 15) {
            attr = (unsigned char)((attr & 0xF0) | b);
            i += 1;
        } else if (b <= 23) {
            attr = (unsigned char)((attr & 0x8F) | ((b - 16) << 4));
            i += 1;
        } else if (b == 24) {
            row_start += 2 * dos::screen_cols;
            pos = row_start;
            i += 1;
        } else if (b == 25) {
            if (left < 2) break;  // the count ends inside the run
            store_run(dest, pos, data[i + 1] + 1, ' ', attr);
            pos += 2L * (data[i + 1] + 1);
            i += 2;
        } else if (b == 26) {
            if (left < 3) break;
            store_run(dest, pos, data[i + 1] + 1, data[i + 2], attr);
            pos += 2L * (data[i + 1] + 1);
            i += 3;
        } else if (b == 27) {
            attr ^= 0x80;
            i += 1;
        } else {
            i += 1;  // 28..31: no effect
        }
    }
}

}  // namespace vesk
