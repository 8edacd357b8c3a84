/*
 * Moves whole files between disk or the standard streams and memory, as raw bytes. Both functions
 * report trouble by throwing through fail, and write_output replaces a regular file only after the
 * complete contents have been written beside it.
 */
#include "tools/cli/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cli {
namespace {

namespace fs = std::filesystem;

// An error of 0 leaves out the reason, for streams that give no errno.
[[noreturn]] void fail(const std::string& path, const char* what, int error) {
    throw FileError(path + ": " + what + (error ? std::string(": ") + std::strerror(error) : std::string()));
}

void write_stream(std::ostream& out, std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a write error, such as a full disk, before the caller tests the
    // stream.
    out.flush();
}

}  // namespace

std::string read_input(const std::string& path, std::istream& in) {
    if (is_standard_stream(path)) {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) fail(name_of(path), "cannot read", 0);
        return bytes;
    }
    std::error_code ec;
    // On Linux a directory can be opened as a stream and fails only when read, so it is refused
    // first.
    if (fs::is_directory(path, ec)) fail(path, "cannot open", EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file) fail(path, "cannot open", errno);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) fail(path, "cannot read", errno);
    return bytes;
}

void write_output(const std::string& path, std::string_view bytes, std::ostream& out) {
    if (is_standard_stream(path)) {
        write_stream(out, bytes);
        if (!out) fail("(standard output)", "cannot write", 0);
        return;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        std::ofstream device(path, std::ios::binary);
        if (!device) fail(path, "cannot write", errno);
        write_stream(device, bytes);
        if (!device) fail(path, "cannot write", errno);
        return;
    }
    // Staying in the same directory keeps the rename within one file system.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) fail(path, "cannot write", errno);
        write_stream(file, bytes);
        if (!file) {
            // Saved first because remove may change errno.
            const int error = errno;
            std::remove(temporary.c_str());
            fail(path, "cannot write", error);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        fail(path, "cannot write", error);
    }
}

}  // namespace cli
