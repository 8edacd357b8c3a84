/*
 * Finds the executable's directory through a /proc link, can make it the current one, and compares
 * a directory with the path its marker file holds.
 */
#include "platform/program_directory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace dos {

std::optional<std::string> program_directory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.has_parent_path()) return std::nullopt;
    return self.parent_path().string();
}

bool is_installed_directory(const std::string& directory) {
    std::ifstream marker(std::filesystem::path(directory) / install_marker, std::ios::binary);
    std::string installed_at;
    // No marker, or an empty first line, means not installed.
    if (!marker || !std::getline(marker, installed_at) || installed_at.empty()) return false;
    std::error_code error;
    // Both paths are made canonical, so links and dots in either do not matter; a path that cannot
    // be resolved gives false.
    const std::filesystem::path here = std::filesystem::canonical(directory, error);
    if (error) return false;
    const std::filesystem::path there = std::filesystem::canonical(installed_at, error);
    return !error && here == there;
}

bool enter_program_directory() {
    const std::optional<std::string> directory = program_directory();
    return directory && ::chdir(directory->c_str()) == 0;
}

}  // namespace dos
