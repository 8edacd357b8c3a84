// The text screen as text: what the page mirrors for screen readers, copying
// and find-in-page.
#pragma once

#include <string>

namespace web {

// `cells`: the 4000 bytes of cell memory. The 25 rows of 80 characters (code
// page 437 as Unicode, the glyphs the VGA shows), in UTF-8, a newline between rows.
std::string screen_text(const unsigned char* cells);

}  // namespace web
