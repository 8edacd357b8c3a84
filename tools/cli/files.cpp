/*
 * Reads whole inputs under a size limit and writes outputs in two stages. Outputs::add() puts the
 * bytes of a regular or new file into a temporary one beside it, or keeps them in memory for
 * standard output and devices; commit() then renames or writes each in the order added. The
 * pending_ list joins the two: an entry that still names a temporary file is one the destructor
 * must delete. Failures leave as FileError, so callers check no return values.
 */
#include "tools/cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace cli {
namespace {

namespace fs = std::filesystem;

// An error of 0 leaves the reason out, for streams, which give no errno. With ENOENT the message
// reads "a.bin: cannot open: No such file or directory".
[[noreturn]] void fail(const std::string& path, const char* what, int error) {
    throw FileError(path + ": " + what + (error ? std::string(": ") + std::strerror(error) : std::string()));
}

[[noreturn]] void too_large(const std::string& path, InputLimit limit) {
    throw FileError(path + ": more than " + std::to_string(limit.bytes) + " bytes, the most " + limit.what +
                    " may have");
}

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // The caller takes over the descriptor; -1 keeps the destructor from closing it a second time.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string read_stream(std::istream& in, InputLimit limit) {
    std::string bytes;
    char chunk[65536];
    while (in && bytes.size() <= limit.bytes) {
        // Asks for at most one byte past the limit, which is enough to tell a full input from one
        // too large: with a limit of 65536 the second read asks for 1 byte.
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, limit.bytes + 1 - bytes.size())));
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) fail(name_of("-"), "cannot read", 0);
    if (bytes.size() > limit.bytes) too_large(name_of("-"), limit);
    return bytes;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal may interrupt the call before anything is written, so it is tried again; a
        // short write goes on with the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a new output gets: that of the file it replaces, else what the umask leaves of 0666.
mode_t output_mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    // The umask can only be read by setting it, so the next call puts it back. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string read_input(const std::string& path, std::istream& in, InputLimit limit) {
    if (is_standard_stream(path)) return read_stream(in, limit);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(path, "cannot open", errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail(path, "cannot open", errno);
    // Opening a directory for reading succeeds, so it has to be refused here by its type.
    if (S_ISDIR(st.st_mode)) fail(path, "cannot open", EISDIR);
    std::string bytes;
    char chunk[65536];
    while (bytes.size() <= limit.bytes) {
        const ssize_t n = ::read(fd.get(), chunk, std::min(sizeof chunk, limit.bytes + 1 - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(path, "cannot read", errno);
        // End of input is the only way to return; leaving the loop means the byte past the limit
        // was read.
        if (n == 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    too_large(path, limit);
}

Outputs::~Outputs() {
    for (const Pending& p : pending_)
        if (!p.temporary.empty()) ::unlink(p.temporary.c_str());
}

void Outputs::add(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (is_standard_stream(path) || (fs::exists(status) && !fs::is_regular_file(status))) {
        pending_.push_back({path, "", std::string(bytes)});
        return;
    }
    const fs::path place(path);
    const fs::path dir = place.has_parent_path() ? place.parent_path() : fs::path(".");
    // The same directory means the same file system, which rename() needs. "out/a.bin" gives
    // "out/.a.bin.XXXXXX", and mkstemp writes the real letters over the X's in this string.
    std::string temporary = (dir / ("." + place.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) fail(path, "cannot write", errno);
    // Listed before anything is written, so that a failure below still has the file removed by the
    // destructor.
    pending_.push_back({path, temporary, ""});
    // mkstemp creates the file for its owner alone, hence the change of mode.
    if (::fchmod(fd.get(), output_mode(path)) != 0 || !write_all(fd.get(), bytes)) fail(path, "cannot write", errno);
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd.release()) != 0) fail(path, "cannot write", errno);
}

void Outputs::commit() {
    for (Pending& p : pending_) {
        if (is_standard_stream(p.path)) {
            out_.write(p.bytes.data(), static_cast<std::streamsize>(p.bytes.size()));
            out_.flush();
            if (!out_) fail("(standard output)", "cannot write", 0);
        } else if (p.temporary.empty()) {
            std::ofstream device(p.path, std::ios::binary);
            if (!device) fail(p.path, "cannot write", errno);
            device.write(p.bytes.data(), static_cast<std::streamsize>(p.bytes.size()));
            device.flush();
            if (!device) fail(p.path, "cannot write", errno);
        } else {
            if (std::rename(p.temporary.c_str(), p.path.c_str()) != 0) fail(p.path, "cannot write", errno);
            // The temporary name is gone after the rename; cleared, it is not unlinked by the
            // destructor.
            p.temporary.clear();
        }
    }
    pending_.clear();
}

void write_output(const std::string& path, std::string_view bytes, std::ostream& out) {
    Outputs outputs(out);
    outputs.add(path, bytes);
    outputs.commit();
}

}  // namespace cli
