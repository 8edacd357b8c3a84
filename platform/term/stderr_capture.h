// Standard error goes to a temporary file while the screen is ours, and is
// written out once the terminal is restored: no message tears the display.
#pragma once

namespace frontend {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();  // writes out what was captured
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // A child program owns the terminal: its standard error is the real one.
    void pause();
    void resume();

private:
    int real_ = -1;     // the original standard error
    int capture_ = -1;  // the temporary file
};

}  // namespace frontend
