/*
 * Builds the C++ source of a data module as one string: a heading comment, a static array with
 * sixteen bytes to a line, and a crunched_screen constant that refers to it. The names go in as
 * given; is_identifier tests the form of one.
 */
#include "tools/crunch/module_writer.h"

#include <cctype>
#include <cstdio>

namespace art {

std::string data_module(const std::vector<std::uint8_t>& data, const std::string& module, const std::string& symbol,
                        const std::string& source) {
    std::string text;
    text += "// " + module + ": the crunched screen " + symbol + ", made by crunch from " + source +
            ". Edit the art, not this file.\n";
    text += "#include \"screens/SCREENS.h\"\n\nnamespace vesk {\n\n";
    text += "static const unsigned char data[] = {";
    char hex[8];
    for (std::size_t i = 0; i < data.size(); ++i) {
        text += i % 16 == 0 ? "\n    " : " ";
        std::snprintf(hex, sizeof hex, "0x%02X,", data[i]);
        text += hex;
    }
    // The closing zero also keeps the array from being empty: no data gives one element and a
    // stored length of 1 - 1 = 0.
    text += "\n    0x00,\n};\n\n";
    text += "const crunched_screen " + symbol + " = {data, sizeof data - 1};\n\n}  // namespace vesk\n";
    return text;
}

bool is_identifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace art
