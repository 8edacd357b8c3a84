// A stand-in for the browser page behind platform/web/page_calls.h, so that the
// web front end runs natively: keys come from a script, every call is recorded.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/web/page_calls.h"

namespace fake_page {

// Thrown where the program would wait for a key and the script has none left.
struct ScriptDone : std::runtime_error {
    ScriptDone() : std::runtime_error("the key script is done") {}
};

struct Page {
    // Each entry: browser key names separated by spaces ("ArrowRight Enter"),
    // all typed at one wait for input.
    std::vector<std::string> script;
    std::size_t next = 0;
    // When more than 0: the next entry is also typed once the program has shown
    // this many frames without waiting for input (for moving colours).
    int frames_per_entry = 0;
    // The reader's prefers-reduced-motion.
    bool reduced_motion = false;

    // In order, one letter a call: t text, p picture, b blank text, f frame,
    // i wait for input, w waiting on, r running again, e ended.
    std::string log;
    std::vector<std::vector<std::uint8_t>> pictures;  // every picture shown, 320x200 RGBA
    std::vector<bool> drawn;                          // and whether its frame buffer held a picture
    std::vector<std::uint8_t> text, text_off;         // the last text screen, 720x400 RGBA
    std::vector<std::string> screen_texts;            // every text screen as text
    bool blinking = false;
    web::page::Cursor cursor;
    int frames_since_entry = 0;
    int status = -1;
    std::string problem;
};

// The page, cleared, with this script.
Page& reset(std::vector<std::string> script, int frames_per_entry = 0, bool reduced_motion = false);
Page& page();

// Types the keys of one script entry as the page would.
void type(const std::string& keys);

}  // namespace fake_page
