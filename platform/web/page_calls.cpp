// The calls into page.js, which the page hands to the module as Module.page,
// and the one call out of it: a key typed in the page.
#include "platform/web/page_calls.h"

#include <emscripten.h>

#include "platform/web/browser_keys.h"
#include "platform/web/key_queue.h"

namespace {

EM_JS(void, js_show_text,
      (const std::uint8_t* on, const std::uint8_t* off, int blinking, int col, int row, int first, int last,
       unsigned rgb, const char* text, const unsigned char* cells),
      {
          Module.page.showText(on, off, blinking != 0, {col, row, first, last, rgb}, UTF8ToString(text),
                               HEAPU8.slice(cells, cells + 4000));
      });
EM_JS(void, js_show_picture, (const std::uint8_t* rgba, int drawn), { Module.page.showPicture(rgba, drawn != 0); });
EM_JS(void, js_show_blank_text, (), { Module.page.showBlankText(); });
EM_ASYNC_JS(void, js_wait_for_input, (), { await Module.page.nextInput(); });
EM_ASYNC_JS(void, js_wait_for_frame, (), { await Module.page.nextFrame(); });
EM_JS(int, js_reduced_motion, (), { return Module.page.reducedMotion() ? 1 : 0; });
EM_JS(void, js_set_waiting, (int waiting), { Module.page.setWaiting(waiting != 0); });
EM_JS(void, js_beep, (), { Module.page.beep(); });
EM_JS(void, js_ended, (int status, const char* problem), { Module.page.ended(status, UTF8ToString(problem)); });

}  // namespace

namespace web::page {

void show_text(const std::uint8_t* glyphs_on, const std::uint8_t* glyphs_off, bool blinking, const Cursor& cursor,
               const char* text, const unsigned char* cells) {
    js_show_text(glyphs_on, glyphs_off, blinking, cursor.col, cursor.row, cursor.first_line, cursor.last_line,
                 cursor.rgb, text, cells);
}
void show_picture(const std::uint8_t* rgba, bool drawn) { js_show_picture(rgba, drawn); }
void show_blank_text() { js_show_blank_text(); }
void wait_for_input() { js_wait_for_input(); }
void wait_for_frame() { js_wait_for_frame(); }
bool reduced_motion() { return js_reduced_motion() != 0; }
void set_waiting(bool waiting) { js_set_waiting(waiting); }
void beep() { js_beep(); }
void ended(int status, const char* problem) { js_ended(status, problem); }

}  // namespace web::page

// A key event of the page: its KeyboardEvent key and modifier flags.
// Returns how many PC key bytes it gave (0: the page leaves the key to the browser).
extern "C" EMSCRIPTEN_KEEPALIVE int vesk_key(const char* key, unsigned modifiers) {
    auto bytes = web::pc_key_bytes(key, modifiers);
    const int count = static_cast<int>(bytes.size());
    if (count > 0) web::typed_keys().add(std::move(bytes));
    return count;
}
