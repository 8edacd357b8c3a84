// What a reader cannot take, with where it is.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace art {

class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "name:line:col: what" for text files.
inline ReadError error_at_line(const std::string& name, int line, int col, const std::string& what) {
    return ReadError(name + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
}

// "name: byte offset N: what" for binary files.
inline ReadError error_at_offset(const std::string& name, std::size_t offset, const std::string& what) {
    return ReadError(name + ": byte offset " + std::to_string(offset) + ": " + what);
}

inline ReadError error_in_file(const std::string& name, const std::string& what) {
    return ReadError(name + ": " + what);
}

}  // namespace art
