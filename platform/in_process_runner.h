// Runs a program file inside this process, where no child process can be
// started: a loader that knows the program sets it up from the file's bytes,
// and its entry runs on the stand-in VGA with the given front end attached.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/program_runner.h"
#include "platform/vga.h"

namespace dos {

class InProcessRunner : public ProgramRunner {
public:
    using Entry = void (*)();
    // Sets the program up from the bytes of its file and returns its entry,
    // or null when the file is no program the loader can run.
    using Loader = std::function<Entry(const std::vector<unsigned char>& image)>;

    // Larger files are refused unread: a DOS program fits in conventional memory.
    static constexpr std::size_t largest_image = 640 * 1024;

    InProcessRunner(Loader loader, VgaFrontEnd& vga);

    // The VGA starts in its power-on state; the entry's exit status is the
    // exit code. A file that cannot be read, is too large or is no program
    // the loader knows does not start.
    ProgramRun run(const std::string& file) override;

private:
    Loader loader_;
    VgaFrontEnd& vga_;
};

}  // namespace dos
