// The crunched-screen decoder.
#pragma once

namespace vesk {

// Decodes `count` bytes of crunched data straight into the 80x25 cell memory at `dest`.
void uncrunch(const unsigned char* data, unsigned char* dest, unsigned short count);

}  // namespace vesk
