// A located message about an input file.
#pragma once

#include <string>

namespace cli {

struct Diagnostic {
    std::string file;
    int line = 0;    // 0: the whole file
    int column = 0;  // 0: the whole line
    std::string message;

    // "file:line:column: message", leaving out what is not known.
    std::string text() const {
        std::string out = file;
        if (line > 0) out.append(":").append(std::to_string(line));
        if (line > 0 && column > 0) out.append(":").append(std::to_string(column));
        return out.append(": ").append(message);
    }
};

}  // namespace cli
