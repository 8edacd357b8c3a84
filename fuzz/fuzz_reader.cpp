// The article viewer on an arbitrary data file and an arbitrary key sequence.
//
// Input: one byte choosing the article, one byte giving the number of keys,
// the keys (each byte picks one of the viewer's keys or a stray byte), then
// the data file. Before the file is written, the bytes of the chosen
// article's text records are confined to small letters, blanks and the
// control bytes, and every other small letter becomes 'X'. So a cell of the
// text window on black that shows anything but a small letter or a blank
// came from outside the article's text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/scripted/headless.h"
#include "platform/test_hooks.h"
#include "programs/scripted/fresh_start.h"
#include "reader/READER.h"
#include "screen/MISC1.h"
#include "shell/VOIDS.h"

namespace {

using namespace vesk;

bool is_small(unsigned char c) { return c >= 'a' && c <= 'z'; }

std::string key_for(unsigned char b) {
    switch (b % 9) {
    case 0:
        return dos::keys::up;
    case 1:
        return dos::keys::down;
    case 2:
        return dos::keys::pgup;
    case 3:
        return dos::keys::pgdn;
    case 4:
        return "+";
    case 5:
        return "-";
    case 6:
        return "H";
    case 7:
        return std::string(1, '\0');
    default:
        return std::string(1, static_cast<char>(b == 27 ? 'x' : b));
    }
}

struct Region {
    long from = 0, to = 0;  // bytes [from, to)
    bool contains(long at, long length) const { return at >= from && at + length <= to; }
};

// Where the index entry of `article` says its header and text records are;
// false when it does not describe a well-formed article.
bool locate(const std::string& file, int article, Region& entry, Region& header, Region& text) {
    const long at = (article - 1) * 20L;
    entry = {at, at + 20};
    if (static_cast<long>(file.size()) < at + 20) return false;
    const long start = dos::atol(file.data() + at);
    const long end = dos::atol(file.data() + at + 10);
    if (start < at + 20 || end - start < 160 || (end - start) % 80 != 0) return false;
    header = {start, start + 80};
    text = {start + 80, end - 80};
    return true;
}

void fail(const char* what, int col, int row) {
    std::fprintf(stderr, "%s at column %d, row %d\n", what, col, row);
    std::abort();
}

class CheckingFrontEnd : public dos::HeadlessFrontEnd {
public:
    using HeadlessFrontEnd::HeadlessFrontEnd;
    void wait_for_keys() override {
        const unsigned char* cells = dos::screen_memory();
        for (int row = 6; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                const unsigned char ch = cells[((row - 1) * 80 + col - 1) * 2];
                const unsigned char attr = cells[((row - 1) * 80 + col - 1) * 2 + 1];
                if ((attr & 0x70) == 0 && ch != ' ' && !is_small(ch)) fail("a byte from outside the text", col, row);
            }
        // The gauge is 20 cells, columns 54 to 73, never a 21st.
        if (cells[(80 + 73) * 2] == 0xDB) fail("a 21st gauge cell", 74, 2);
        record_waits(false);
        HeadlessFrontEnd::wait_for_keys();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The viewer opens VESK1.DAT in the current directory: a scratch one,
    // entered only while it runs, since libFuzzer's own paths are relative.
    static const std::string scratch = [] {
        char dir[] = "/tmp/fuzz-reader-XXXXXX";
        return std::string(::mkdtemp(dir) ? dir : "");
    }();
    if (scratch.empty() || size < 2) return 0;
    const int article = 1 + data[0] % 13;
    const std::size_t key_count = data[1];
    if (size < 2 + key_count) return 0;
    std::string script;
    for (std::size_t i = 0; i < key_count; ++i) script += key_for(data[2 + i]);
    script += dos::keys::esc;
    std::string file(reinterpret_cast<const char*>(data) + 2 + key_count, size - 2 - key_count);

    Region entry, header, text;
    const bool whole = locate(file, article, entry, header, text);
    for (long i = 0; i < static_cast<long>(file.size()); ++i) {
        unsigned char& c = reinterpret_cast<unsigned char&>(file[i]);
        if (text.contains(i, 1)) {
            if (!is_small(c) && c != ' ' && c != 0 && c != 7 && c != 8 && c != 10 && c != 13) c = 'a' + c % 26;
        } else if (is_small(c)) {
            c = 'X';
        }
    }
    const std::string path = scratch + "/VESK1.DAT";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }

    const scripted::FreshStart fresh;
    bool stray = false;
    dos::set_read_observer([&](int, long at, unsigned length, int) {
        if (at < 0) stray = true;
        // Once the entry describes a well-formed article, only it is read.
        if (whole && !entry.contains(at, length) && !header.contains(at, length) && !text.contains(at, length))
            stray = true;
    });
    CheckingFrontEnd front_end(script);
    char previous[4096];
    if (!::getcwd(previous, sizeof previous) || ::chdir(scratch.c_str()) != 0) return 0;
    {
        dos::FrontEndScope attached(front_end);
        try {
            reader(article, 4);
        } catch (const dos::KeysExhausted&) {
            std::abort();  // the viewer must leave on the closing Esc
        }
    }
    if (::chdir(previous) != 0) std::abort();
    dos::set_read_observer(nullptr);
    if (stray) fail("a read outside the article", 0, 0);
    if (dos::open_handles() != 0) fail("the data file left open", 0, 0);
    if (dos::heap_bytes_in_use() != 0) fail("a block left allocated", 0, 0);
    return 0;
}
