/*
 * Runs a program file as a call inside this process. The file's bytes go to the loader, which
 * returns an entry or null; the entry then runs with the ordinary front end suspended and the VGA
 * one attached. Failures before the entry is called come back as not started, with an errno value.
 */
#include "platform/in_process_runner.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/front_end.h"
#include "platform/program.h"

namespace dos {
namespace {

// The file's bytes, or the errno that says why there are none.
int read_image(const std::string& file, std::vector<unsigned char>& image) {
    // A stream need not set errno when it fails, so a stale value must not pass for the reason;
    // with none set, ENOENT is reported.
    errno = 0;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return errno ? errno : ENOENT;
    const std::streamoff size = in.tellg();
    if (size < 0) return EIO;
    if (static_cast<std::size_t>(size) > InProcessRunner::largest_image) return EFBIG;
    in.seekg(0);
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && image.size() == static_cast<std::size_t>(size) ? 0 : EIO;
}

// The front end's terminal is the program's from here until the scope ends, on every way out.
class Suspended {
public:
    explicit Suspended(FrontEnd* fe) : fe_(fe) {
        if (fe_) fe_->suspend();
    }
    ~Suspended() {
        if (fe_) fe_->resume();
    }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

private:
    FrontEnd* fe_;
};

}  // namespace

InProcessRunner::InProcessRunner(Loader loader, VgaFrontEnd& vga) : loader_(std::move(loader)), vga_(vga) {}

ProgramRun InProcessRunner::run(const std::string& file) {
    std::vector<unsigned char> image;
    if (const int err = read_image(file, image)) return {false, err};
    const Entry entry = loader_(image);
    if (!entry) return {false, ENOEXEC};
    reset_vga();
    // Declared before the VGA scope and so destroyed after it: the VGA front end is detached
    // before the terminal is resumed.
    const Suspended suspended(front_end());
    const VgaFrontEndScope attached(vga_);
    ProgramRun run{true, 0};
    // An entry that simply returns leaves status 0. Other exceptions pass on to the caller, after
    // both scopes have been undone.
    try {
        entry();
    } catch (const ProgramExit& e) {
        run.status = e.status;
    }
    return run;
}

}  // namespace dos
