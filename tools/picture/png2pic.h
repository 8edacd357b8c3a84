// The png2pic command, callable in-process: returns the exit status, writes to `out` and `err`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace picture {

int run_png2pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace picture
