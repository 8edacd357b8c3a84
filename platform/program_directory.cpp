/*
 * Finds the running executable's directory through /proc/self/exe and can make it the current one.
 */
#include "platform/program_directory.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace dos {

std::optional<std::string> program_directory() {
    std::error_code error;
    // With the error_code argument a failed lookup gives nullopt instead of throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.has_parent_path()) return std::nullopt;
    return self.parent_path().string();
}

bool enter_program_directory() {
    const std::optional<std::string> directory = program_directory();
    return directory && ::chdir(directory->c_str()) == 0;
}

}  // namespace dos
