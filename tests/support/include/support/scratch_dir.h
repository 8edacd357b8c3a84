// A new empty directory for a test, removed with all it holds at the end.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace support {

class ScratchDir {
public:
    // Under the temporary directory, as <stem>-XXXXXX. Throws where it cannot be made, so that no
    // test goes on in a directory that is not its own.
    explicit ScratchDir(const std::string& stem = "vesk-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch directory " + pattern + ": " + std::strerror(errno));
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A scratch directory that is the current directory while the object lives.
class InScratchDir {
public:
    explicit InScratchDir(const std::string& stem = "vesk-test") : dir_(stem) {
        std::filesystem::current_path(dir_.path());
    }
    ~InScratchDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    InScratchDir(const InScratchDir&) = delete;
    InScratchDir& operator=(const InScratchDir&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    ScratchDir dir_;
};

}  // namespace support
