// The one error type of the picture tool: a message that already names the file (and place) it is about.
#pragma once

#include <stdexcept>
#include <string>

namespace picture {

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace picture
