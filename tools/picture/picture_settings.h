// A picture's own settings, in a small file beside it (content/pictures/VESK.003.txt):
//
//   # the logo's colour cycle
//   cycle: 232:24
//   cycle map: VESK.003.cycle.png
//   reserve: 0=0,0,0
//   reserve file: VESK.001.reserve
//
// One "key: value" a line, '#' comments; each key once, but "reserve" as often as wanted. File
// names are taken from the settings file's directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

struct PictureSettings {
    std::optional<std::string> cycle;  // FIRST:COUNT, as --cycle takes it
    std::optional<std::string> cycle_map;
    std::optional<std::string> reserve_file;
    std::vector<std::string> reserves;  // REG=R,G,B, as --reserve takes it
};

// Throws ToolError "NAME:LINE:COLUMN: message"; `name` is also where file names are taken from.
PictureSettings parse_picture_settings(std::string_view text, const std::string& name);

}  // namespace picture
