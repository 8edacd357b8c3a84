// A front end for tests: keys come from a script, the screen is read back cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/front_end.h"

namespace dos {

// Thrown when the program waits for a key and the script has none left.
struct KeysExhausted {};

struct ScreenSnapshot {
    std::array<unsigned char, screen_bytes> cells;
    int cursor_col;
    int cursor_row;
    int cursor_shape;

    unsigned char ch(int col, int row) const { return cells[((row - 1) * screen_cols + col - 1) * 2]; }
    unsigned char attr(int col, int row) const { return cells[((row - 1) * screen_cols + col - 1) * 2 + 1]; }
    std::string text(int col, int row, int length) const;
};

ScreenSnapshot snapshot_screen();

class HeadlessFrontEnd : public FrontEnd {
public:
    // Each wait for a key records the screen, then feeds the next byte of the script.
    explicit HeadlessFrontEnd(std::string script = {});

    void add_keys(const std::string& bytes);
    void wait_for_keys() override;
    void beep() override { ++beeps_; }
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }

    // Recording every wait is on by default; long runs turn it off.
    void record_waits(bool on) { record_ = on; }
    std::size_t keys_used() const { return next_; }

    // The screen as it stood at each wait, in order.
    const std::vector<ScreenSnapshot>& waits() const { return waits_; }
    int beeps() const { return beeps_; }
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }

private:
    std::string script_;
    std::size_t next_ = 0;
    bool record_ = true;
    std::vector<ScreenSnapshot> waits_;
    int beeps_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
};

// Key strings for scripts.
namespace keys {
inline const std::string enter = "\r";
inline const std::string esc = "\x1b";
inline const std::string up = std::string("\0\x48", 2);
inline const std::string down = std::string("\0\x50", 2);
inline const std::string left = std::string("\0\x4b", 2);
inline const std::string right = std::string("\0\x4d", 2);
inline const std::string pgup = std::string("\0\x49", 2);
inline const std::string pgdn = std::string("\0\x51", 2);
}  // namespace keys

}  // namespace dos
