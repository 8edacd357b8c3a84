// The stand-in PC's current directory: the one that holds the running program.
#pragma once

#include <optional>
#include <string>

namespace dos {

// The directory of the running executable, as /proc/self/exe names it (links
// resolved); none when it cannot be found.
std::optional<std::string> program_directory();

// Makes that directory the current one, so that the program's relative file
// names mean its own files wherever it was started from. False, and the
// current directory kept, when it cannot be found or entered.
bool enter_program_directory();

}  // namespace dos
