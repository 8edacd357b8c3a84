// The five built-in crunched screens.
#pragma once

namespace vesk {

struct crunched_screen {
    const unsigned char* data;
    unsigned short length;  // bytes of data, not counting the closing zero
};

extern const crunched_screen BACKGROUND;
extern const crunched_screen VIEWER;
extern const crunched_screen ANSI_AD1;
extern const crunched_screen ANSI_AD2;
extern const crunched_screen ANSI_AD3;

}  // namespace vesk
