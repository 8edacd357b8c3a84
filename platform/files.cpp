#include "platform/files.h"
#include "platform/test_hooks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>

namespace dos {
namespace {

std::set<int>& handles() {
    static std::set<int> open_set;
    return open_set;
}

ReadObserver& read_observer() {
    static ReadObserver observer;
    return observer;
}

bool is_open(int handle) { return handles().count(handle) != 0; }

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int open(const char* path) {
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) handles().insert(fd);
    return fd;
}

long lseek(int handle, long offset, int origin) {
    if (!is_open(handle) || (origin != SEEK_FROM_START && origin != SEEK_FROM_CURRENT)) return -1;
    const off_t pos = ::lseek(handle, offset, origin == SEEK_FROM_START ? SEEK_SET : SEEK_CUR);
    return pos < 0 ? -1 : static_cast<long>(pos);
}

int read(int handle, void* buffer, unsigned length) {
    if (!is_open(handle)) return -1;
    const long position = read_observer() ? tell(handle) : 0;
    ssize_t got;
    do {
        got = ::read(handle, buffer, length);
    } while (got < 0 && errno == EINTR);
    if (read_observer()) read_observer()(handle, position, length, static_cast<int>(got));
    return static_cast<int>(got);
}

long tell(int handle) { return lseek(handle, 0, SEEK_FROM_CURRENT); }

int close(int handle) {
    if (!is_open(handle)) return -1;
    handles().erase(handle);
    return ::close(handle) == 0 ? 0 : -1;
}

std::int32_t atol(const char* field) {
    constexpr int width = 10;
    int i = 0;
    while (i < width && is_space(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < width && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::uint32_t value = 0;  // wraps like the 32-bit arithmetic of the original
    for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(field[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

void set_read_observer(ReadObserver observer) { read_observer() = std::move(observer); }

int open_handles() { return static_cast<int>(handles().size()); }

}  // namespace dos
