// Key scripts for driving the magazine without a person: the keys to press,
// and where to take a picture of the screen.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace shot {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptStep {
    std::string keys;  // key bytes as the keyboard gives them (extended keys as 0, scan code)
    std::string snap;  // or: write the screen to this file at the next wait for a key
};

// Plain characters are keys. In braces: enter esc tab backspace space up down
// left right pgup pgdn home end, or "snap FILE". "{{" is a brace.
// Throws ScriptError naming the column of the fault.
std::vector<ScriptStep> parse_key_script(const std::string& script);

}  // namespace shot
