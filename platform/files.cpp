/*
 * Gives DOS-style handles, which are real file descriptors, each with an entry in the machine's
 * file table. The position lives in that entry: lseek and tell only work on it, and read passes it
 * to pread, so the descriptor's own offset is not used. Short reads are served from one cached
 * block per handle, longer ones go straight to the file. A handle without an entry in the table is
 * refused with -1.
 */
#include "platform/files.h"
#include "platform/test_hooks.h"

#include "platform/file_table.h"
#include "platform/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace dos {
namespace {

constexpr unsigned block_size = 4096;

std::map<int, OpenFile>& handles() { return machine().files.open; }

ssize_t read_at(int handle, void* buffer, std::size_t length, long position) {
    ssize_t got;
    do {
        got = ::pread(handle, buffer, length, static_cast<off_t>(position));
    } while (got < 0 && errno == EINTR);
    return got;
}

// Reads through the block cache; what a read of the file would give.
ssize_t cached_read(int handle, OpenFile& file, void* buffer, unsigned length) {
    const long position = file.position;
    // Reads larger than a block gain nothing from the cache. The position limit keeps the sums
    // below, position plus length and block start plus block size, from overflowing a long.
    if (length > block_size || position > LONG_MAX - 2 * static_cast<long>(block_size))
        return read_at(handle, buffer, length, position);
    const auto in_block = [&] {
        return file.block_start >= 0 && position >= file.block_start &&
               position + static_cast<long>(length) <= file.block_start + static_cast<long>(block_size);
    };
    if (!in_block()) {
        // Rounds down to a block boundary: position 5000 gives block start 4096, and a read of 100
        // bytes there ends at 5100, inside the block's end at 8192.
        file.block_start = position / block_size * block_size;
        file.block.resize(block_size);
        const ssize_t got = read_at(handle, file.block.data(), block_size, file.block_start);
        if (got < 0) {
            // The buffer holds nothing usable after a failed read, so the block is marked as not
            // read and the next call tries again.
            file.block_start = -1;
            return got;
        }
        file.block.resize(static_cast<std::size_t>(got));
        // At position 4090, ten bytes end at 4100, past the block's end at 4096, so the file is
        // read directly.
        if (!in_block()) return read_at(handle, buffer, length, position);  // spans two blocks
    }
    const long available = file.block_start + static_cast<long>(file.block.size()) - position;
    // The last block of a file is short. In a file of 5000 bytes the block at 4096 holds 904, so a
    // read of 20 at 4990 gets 10. A position past the end makes this negative and reads 0 bytes.
    const long n = available < 0 ? 0 : std::min<long>(available, length);
    if (n > 0) std::memcpy(buffer, file.block.data() + (position - file.block_start), static_cast<std::size_t>(n));
    return n;
}

ReadObserver& read_observer() { return machine().files.observer; }

bool is_open(int handle) { return handles().count(handle) != 0; }

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_regular(const struct stat& st) { return S_ISREG(st.st_mode); }

}  // namespace

FileTable::~FileTable() {
    // The global close is meant: the one in this namespace would erase entries from the map while
    // the loop walks it.
    for (const auto& [handle, file] : open) ::close(handle);
}

// Only a regular file opens. A FIFO, directory or device is refused before it
// is opened, and the open itself cannot wait (O_NONBLOCK), should one have
// taken the file's place in between; the check is made again on what opened.
int open(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !is_regular(st)) return -1;
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !is_regular(st) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    handles()[fd] = OpenFile{};
    return fd;
}

long lseek(int handle, long offset, int origin) {
    const auto it = handles().find(handle);
    if (it == handles().end() || (origin != SEEK_FROM_START && origin != SEEK_FROM_CURRENT)) return -1;
    long pos = offset;
    // A sum that overflows is refused like a negative one, and the old position stays. A position
    // past the end of the file is accepted.
    if (origin == SEEK_FROM_CURRENT && __builtin_add_overflow(it->second.position, offset, &pos)) return -1;
    if (pos < 0) return -1;
    it->second.position = pos;
    return pos;
}

int read(int handle, void* buffer, unsigned length) {
    const auto it = handles().find(handle);
    if (it == handles().end()) return -1;
    const long position = it->second.position;
    const ssize_t got = cached_read(handle, it->second, buffer, length);
    if (got > 0) it->second.position = position + static_cast<long>(got);
    // The observer gets the position from before the read and the result as it is, so it also sees
    // end of file (0) and errors (-1).
    if (read_observer()) read_observer()(handle, position, length, static_cast<int>(got));
    return static_cast<int>(got);
}

long tell(int handle) { return lseek(handle, 0, SEEK_FROM_CURRENT); }

int close(int handle) {
    if (!is_open(handle)) return -1;
    // The entry goes first, so the handle is gone from the table even when the system's close
    // reports an error.
    handles().erase(handle);
    return ::close(handle) == 0 ? 0 : -1;
}

// White space and sign count towards the ten bytes, so "-9999999999" is read as -999999999. The
// field needs no terminator when it is ten bytes long; one without digits gives 0.
std::int32_t atol(const char* field) {
    constexpr int width = 10;
    int i = 0;
    while (i < width && is_space(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < width && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::int64_t value = 0;  // ten digits at most: no overflow
    for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    if (negative) value = -value;
    // A number beyond 32 bits reads as the nearest 32-bit one, never wrapped
    // round to some other value: an offset that large lies past any file.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void set_read_observer(ReadObserver observer) { read_observer() = std::move(observer); }

int open_handles() { return static_cast<int>(handles().size()); }

}  // namespace dos
