// Inputs and outputs of the authoring tools: "-" is standard input or output.
#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// A file that cannot be read or written; the message names it and says why.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline bool is_standard_stream(std::string_view path) { return path == "-"; }

// How messages name `path`: "(standard input)" for "-".
inline std::string name_of(const std::string& path) { return is_standard_stream(path) ? "(standard input)" : path; }

// The bytes of `path`, or of `in` for "-". Throws FileError "PATH: cannot open: REASON".
std::string read_input(const std::string& path, std::istream& in);

// Writes `bytes` to `path`, or to `out` for "-". A regular file (or a new one) is written next to its
// place and renamed over it, so that a failed write leaves the old file as it was; a device such as
// /dev/null is written directly. Throws FileError "PATH: cannot write: REASON".
void write_output(const std::string& path, std::string_view bytes, std::ostream& out);

}  // namespace cli
