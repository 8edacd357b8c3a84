/*
 * Plays the reader's side of the web front end from a key script and records what the program
 * shows. One shared Page holds both the script and the record: reset() replaces it, and the
 * web::page functions add to it as the program runs. A wait for input types the next script entry
 * into web::typed_keys(), and so does a wait for a frame once enough frames have passed. When the
 * script is used up, ScriptDone is thrown out of that wait.
 */
#include "fake_page.h"

#include <sstream>

#include "platform/web/browser_keys.h"
#include "platform/web/key_queue.h"

namespace fake_page {
namespace {

Page current;

void type_next() {
    if (current.next >= current.script.size()) throw ScriptDone{};
    current.frames_since_entry = 0;
    type(current.script[current.next++]);
}

}  // namespace

Page& reset(std::vector<std::string> script, int frames_per_entry, bool reduced_motion) {
    // The key queue lies outside Page, so keys left by an earlier run are drained separately
    // below.
    current = Page{};
    current.script = std::move(script);
    current.frames_per_entry = frames_per_entry;
    current.reduced_motion = reduced_motion;
    while (!web::typed_keys().empty()) web::typed_keys().take_all();
    return current;
}

Page& page() { return current; }

void type(const std::string& keys) {
    std::istringstream words(keys);
    for (std::string key; words >> key;) web::typed_keys().add(web::pc_key_bytes(key, 0));
}

}  // namespace fake_page

namespace web::page {

using fake_page::current;

void show_text(const std::uint8_t* glyphs_on, const std::uint8_t* glyphs_off, bool blinking, const Cursor& cursor,
               const char* text, const unsigned char*) {
    // Both glyph buffers must hold this much, 1,152,000 bytes, since each is copied whole.
    constexpr std::size_t bytes = 720 * 400 * 4;
    current.log += 't';
    current.screen_texts.emplace_back(text);
    current.text.assign(glyphs_on, glyphs_on + bytes);
    current.text_off.assign(glyphs_off, glyphs_off + bytes);
    current.blinking = blinking;
    current.cursor = cursor;
}

void show_picture(const std::uint8_t* rgba, bool drawn) {
    current.log += 'p';
    current.pictures.emplace_back(rgba, rgba + 320 * 200 * 4);
    current.drawn.push_back(drawn);
}

void show_blank_text() { current.log += 'b'; }

void wait_for_input() {
    // Logged before typing, so the wait is on record even when ScriptDone is thrown.
    current.log += 'i';
    fake_page::type_next();
}

void wait_for_frame() {
    current.log += 'f';
    // With frames_per_entry at 100, the 100th frame since the last entry types the next one.
    if (current.frames_per_entry > 0 && ++current.frames_since_entry >= current.frames_per_entry)
        fake_page::type_next();
}

bool reduced_motion() { return current.reduced_motion; }

void set_waiting(bool waiting) { current.log += waiting ? 'w' : 'r'; }

void beep() {}

void ended(int status, const char* problem) {
    current.log += 'e';
    current.status = status;
    current.problem = problem;
}

}  // namespace web::page
