// vesk-snap: runs VESK1 on the headless PC with a key script and writes the
// screen's cell memory to .bin files at the waits the script names.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/child_program.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/scripted/headless.h"
#include "shell/VESK1.h"
#include "tools/cli/command_line.h"
#include "tools/screenshot/key_script.h"

namespace fs = std::filesystem;

namespace {

using namespace vesk;

const char usage[] =
    "Usage: vesk-snap [--file PATH]... SCRIPT\n"
    "Runs VESK1 on the stand-in PC in a new empty directory, types the keys of\n"
    "SCRIPT and writes the screen (4000 bytes of cell memory) wherever the script\n"
    "says {snap FILE}: at the program's next wait for a key. The run stops at the\n"
    "first wait after the script's last step; the directory is removed.\n"
    "\n"
    "SCRIPT: plain characters are keys; in braces: enter esc tab backspace space\n"
    "up down left right pgup pgdn home end, alt-a .. alt-z, or snap FILE.\n"
    "{{ is a brace.\n"
    "Example: vesk-snap --file VESK1.DAT '{snap main.bin}{right}{enter}{snap menu.bin}'\n"
    "\n"
    "Options:\n"
    "  --file PATH   copy PATH into the directory first (VESK1.DAT, VESK.001, ...)\n"
    "  -h, --help    show this help\n"
    "  --version     show the version\n"
    "\n"
    "Exit status: 0 every snap written, 1 not (the program ended first, a file\n"
    "could not be written), 2 wrong usage.\n";

const cli::Tool tool{"vesk-snap", usage};
// Thrown to unwind out of the running program once the script is used up. It does not derive from
// std::exception, so a handler for that type does not mistake it for an error.
struct ScriptDone {};

// Feeds the script one key byte per wait and writes the snaps on the way.
class ScriptFrontEnd : public dos::FrontEnd {
public:
    explicit ScriptFrontEnd(std::vector<shot::ScriptStep> steps) : steps_(std::move(steps)) {}

    // Handles the snaps that are due, then pushes one key byte and returns. With {snap a}{right},
    // the first wait writes a and pushes 0, the second pushes the scan code, and the third finds
    // no step left and throws.
    void wait_for_keys() override {
        while (step_ < steps_.size()) {
            const shot::ScriptStep& step = steps_[step_];
            if (!step.snap.empty()) {
                write_snap(step.snap);
                ++step_;
            } else if (key_ < step.keys.size()) {
                dos::push_key(static_cast<std::uint8_t>(step.keys[key_++]));
                return;
            } else {
                // The key index restarts with the step; without the reset the next key step would
                // lose its first bytes.
                ++step_;
                key_ = 0;
            }
        }
        throw ScriptDone{};
    }

    const std::vector<std::string>& missing() const { return missing_; }
    // Empty after ScriptDone, when step_ has reached the end; names remain when the program ended
    // by itself first. A snap that failed to write is already stepped past and appears in missing_
    // instead.
    std::vector<std::string> snaps_left() const {
        std::vector<std::string> left;
        for (std::size_t i = step_; i < steps_.size(); ++i)
            if (!steps_[i].snap.empty()) left.push_back(steps_[i].snap);
        return left;
    }

private:
    // Records a failure instead of throwing, so the rest of the script still runs.
    void write_snap(const std::string& path) {
        const dos::ScreenSnapshot snap = dos::snapshot_screen();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(snap.cells.data()), static_cast<std::streamsize>(snap.cells.size()));
        // Closing flushes the buffer, so the test below also catches a write that fails late, as
        // on a full disk.
        out.close();
        if (!out) missing_.push_back(path + ": cannot write: " + std::strerror(errno));
    }

    std::vector<shot::ScriptStep> steps_;
    std::size_t step_ = 0;
    std::size_t key_ = 0;
    std::vector<std::string> missing_;
};

// A new empty directory, the current one while it lives; removed at the end.
class ScratchDirectory {
public:
    // previous_ is taken before the change of directory, for the destructor to return to. mkdtemp
    // replaces the X's in place, so `pattern` holds the real name afterwards.
    ScratchDirectory() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "vesk-snap-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error(std::string("cannot make a scratch directory: ") + std::strerror(errno));
        path_ = pattern;
        fs::current_path(path_);
    }
    // Leaves the directory before removing it. The error_code overloads keep filesystem errors
    // from throwing out of a destructor, which would end the process.
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    fs::path previous_;
    fs::path path_;
};

}  // namespace

int snap(const std::vector<std::string>& args) {
    std::vector<fs::path> files;
    // Made absolute while parsing, before ScratchDirectory changes the current directory and
    // relative paths change meaning.
    const cli::Option options[] = {
        {"file", 0, true, [&](const std::string& value) { files.push_back(fs::absolute(value)); }},
    };
    const cli::CommandLine line = cli::parse(tool, args, options, std::cout);
    if (line.answered) return cli::exit_done;
    if (line.operands.empty()) throw cli::UsageError("no key script");
    if (line.operands.size() > 1) throw cli::UsageError("more than one script");

    std::vector<shot::ScriptStep> steps;
    try {
        steps = shot::parse_key_script(line.operands[0]);
    } catch (const shot::ScriptError& e) {
        throw cli::UsageError(e.what());
    }
    // Snap files are named from where vesk-snap was started.
    for (shot::ScriptStep& step : steps)
        if (!step.snap.empty()) step.snap = fs::absolute(step.snap).string();

    // Lives outside the try block because its lists are read after the machine is gone.
    ScriptFrontEnd front_end(std::move(steps));
    dos::ProgramExit ended{-1};
    try {
        // Declared first, so destroyed last: the machine and its scopes are gone before the
        // directory is removed. Files land under their bare names, and two with the same name make
        // copy_file throw.
        ScratchDirectory scratch;
        for (const fs::path& file : files) fs::copy_file(file, file.filename());
        dos::Machine machine;
        const dos::MachineScope attached(machine);
        const dos::FrontEndScope scope(front_end);
        dos::ChildProgramRunner children;
        const dos::ProgramRunnerScope runner(children);
        // Either the program ends by itself and run_program returns, or the script runs out and
        // ScriptDone lands here; both go on to the reports below.
        try {
            dos::run_program(vesk_main, &ended);
        } catch (const ScriptDone&) {}
    } catch (const std::exception& e) {
        std::cerr << "vesk-snap: " << e.what() << "\n";
        return cli::exit_failure;
    }

    int status = 0;
    for (const std::string& problem : front_end.missing()) {
        std::cerr << "vesk-snap: " << problem << "\n";
        status = 1;
    }
    for (const std::string& left : front_end.snaps_left()) {
        std::cerr << "vesk-snap: the program ended (exit status " << ended.status << ") before {snap " << left << "}\n";
        status = 1;
    }
    return status;
}

int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] { return snap({argv + 1, argv + argc}); });
}
