// Every tool the build makes, by name, for the tests that run them all; and
// a whole file read back. The paths come from the build (compile definitions).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace tool_tests {

inline const std::map<std::string, std::string> tools = {
    {"crunch", CRUNCH_PATH},          {"cells2png", CELLS2PNG_PATH}, {"png2pic", PNG2PIC_PATH},
    {"embed_picture", EMBED_PICTURE}, {"vesk-dat", VESK_DAT},        {"vesk-issue", VESK_ISSUE},
    {"vesk-snap", VESK_SNAP_PATH},    {"psf2cpp", PSF2CPP_PATH},
};

inline std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tool_tests
