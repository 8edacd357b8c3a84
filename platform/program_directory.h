// The stand-in PC's current directory: the one that holds the running program.
#pragma once

#include <optional>
#include <string>

namespace dos {

// The directory of the running executable, as /proc/self/exe names it (links
// resolved); none when it cannot be found.
std::optional<std::string> program_directory();

// The install leaves a file of this name in the issue directory it installs,
// holding that directory's absolute path (as installed, without DESTDIR).
constexpr const char* install_marker = "INSTALLED";

// True when `directory` is an installed issue directory: its marker names
// the directory itself. A copy of it elsewhere is not.
bool is_installed_directory(const std::string& directory);

// Makes that directory the current one, so that the program's relative file
// names mean its own files wherever it was started from. False, and the
// current directory kept, when it cannot be found or entered.
bool enter_program_directory();

}  // namespace dos
