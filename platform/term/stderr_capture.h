// While the screen is ours and standard error is that terminal, standard
// error goes to an anonymous in-memory file (no name anywhere, not even in
// /tmp), and is written out once the terminal is restored: no message tears
// the display. A redirected standard error (2>log) is left alone, so nothing
// is lost if the program is killed. The capture holds at most `limit` bytes.
#pragma once

#include <cstddef>

namespace frontend {

class StderrCapture {
public:
    static constexpr std::size_t limit = std::size_t{1} << 20;

    explicit StderrCapture(int screen_fd);  // `screen_fd`: the terminal the screen draws on
    ~StderrCapture();                       // writes out what was captured
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // A child program owns the terminal: its standard error is the real one.
    void pause();
    void resume();

    bool active() const { return capture_ >= 0; }

private:
    int real_ = -1;     // the original standard error
    int capture_ = -1;  // the in-memory file
};

}  // namespace frontend
