// The programs under test and how the end-to-end tests start them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scripted/pty_terminal.h"

namespace e2e {

inline const std::string vesk1 = VESK1_PATH;
inline const std::string probe = PROBE_PATH;
inline const std::string fake_picture = FAKE_PICTURE_PATH;

// VESK1 in `dir`, in a terminal of the given size. VESK1 takes the directory
// that holds it for its issue directory, so it runs as a copy put there.
inline Launch vesk1_in(const TempDir& dir, int cols = 80, int rows = 25) {
    const std::string copy = dir.file("VESK1");
    if (!std::filesystem::exists(copy)) std::filesystem::copy_file(vesk1, copy);
    Launch l;
    l.argv = {copy};
    l.cwd = dir.path();
    l.cols = cols;
    l.rows = rows;
    return l;
}

inline Launch probe_in(const TempDir& dir, const std::string& mode, int cols = 80, int rows = 25) {
    Launch l;
    l.argv = {probe, mode};
    l.cwd = dir.path();
    l.cols = cols;
    l.rows = rows;
    return l;
}

// Key strings as a terminal sends them.
namespace send {
inline const std::string right = "\x1b[C", right_app = "\x1bOC";
inline const std::string left = "\x1b[D", left_app = "\x1bOD";
inline const std::string esc = "\x1b";
}  // namespace send

}  // namespace e2e
