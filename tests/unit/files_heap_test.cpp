#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>

#include "support/pc_fixture.h"

using namespace dos;

namespace {

// The files and the heap of a machine just switched on.
class DosFiles : public ::testing::Test {
protected:
    scripted::FreshStart fresh_;
};
class FarHeap : public DosFiles {};

// The parser skips leading white space, takes one optional sign and then digits up to the first
// other character or the tenth byte. With nine blanks and a 7 the field is full, so the 5 after it
// is not read. Without a digit directly after the sign the value is 0.
TEST(NumberField, ReadsTheFieldRuleWithinTenBytes) {
    struct Case {
        std::string field;  // at least 10 bytes; what follows must not count
        std::int32_t value;
    };
    // The large values guard against wrapping: 4294967397 is 2^32 + 101, so cut to 32 bits it
    // would look like the plausible offset 101.
    const Case cases[] = {
        {std::string("1080      ") + "99", 1080},
        {"      1080", 1080},
        {std::string("1080\0abcde", 10), 1080},
        {"1234567890"
         "12",
         1234567890},
        {"\t\n\v\f\r 42   ", 42},
        {"+77       ", 77},
        {"-15       ", -15},
        {"          ", 0},
        {"abc       ", 0},
        {"- 5       ", 0},
        {"12x45     ", 12},
        {"         7"
         "5",
         7},
        // Beyond 32 bits: the largest value, never one wrapped round to a small offset.
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"4294967296", INT32_MAX},
        {"4294967397", INT32_MAX},
        {"9999999999", INT32_MAX},
        {"-999999999", -999999999},
        {std::string("\0"
                     "123456789",
                     10),
         0},
    };
    for (const Case& c : cases) {
        char buffer[16] = {};
        // Copied by length, because some fields contain a zero byte in the middle.
        c.field.copy(buffer, c.field.size());
        EXPECT_EQ(dos::atol(buffer), c.value) << '"' << c.field << '"';
    }
}

TEST_F(DosFiles, OpenSeekReadTellClose) {
    ScratchDir dir;
    std::ofstream("VESK1.DAT", std::ios::binary) << "0123456789ABCDEF";
    const int h = dos::open("VESK1.DAT");
    ASSERT_GE(h, 0);
    char buf[8] = {};
    EXPECT_EQ(dos::lseek(h, 10, SEEK_FROM_START), 10);
    EXPECT_EQ(dos::read(h, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "ABCD");
    EXPECT_EQ(dos::tell(h), 14);
    EXPECT_EQ(dos::lseek(h, -4, SEEK_FROM_CURRENT), 10);
    EXPECT_EQ(dos::lseek(h, 100, SEEK_FROM_START), 100);  // past the end is allowed
    EXPECT_EQ(dos::read(h, buf, 4), 0);
    EXPECT_EQ(dos::lseek(h, 0, 2), -1);  // only origins 0 and 1
    EXPECT_EQ(dos::close(h), 0);
    EXPECT_EQ(dos::close(h), -1);
    EXPECT_EQ(dos::read(h, buf, 4), -1);
    EXPECT_EQ(dos::open("MISSING.DAT"), -1);
    EXPECT_EQ(dos::read(0, buf, 1), -1);  // not one of ours
    EXPECT_EQ(dos::open_handles(), 0);
}

// Reads give the file's bytes wherever they fall: within a block of the
// read cache, across two, at the end, past it, longer than a block.
TEST_F(DosFiles, ReadsGiveTheFilesBytesWhereverTheyFall) {
    ScratchDir dir;
    std::string bytes(10000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::ofstream("VESK1.DAT", std::ios::binary) << bytes;
    struct Case {
        long at;
        unsigned length;
        int got;
    };
    const Case cases[] = {
        {0, 80, 80},    {80, 80, 80},      {4000, 80, 80},     {4090, 80, 80},  // across two blocks
        {40, 80, 80},   {8192, 1, 1},      {9950, 80, 50},     {10000, 80, 0},  // the end
        {20000, 80, 0}, {100, 5000, 5000}, {4095, 4096, 4096}, {0, 10000, 10000}, {9999, 4096, 1}, {4096, 4096, 4096},
    };
    const int h = dos::open("VESK1.DAT");
    ASSERT_GE(h, 0);
    std::string buffer(10000, '\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " +" + std::to_string(c.length));
        ASSERT_EQ(dos::lseek(h, c.at, SEEK_FROM_START), c.at);
        ASSERT_EQ(dos::read(h, buffer.data(), c.length), c.got);
        EXPECT_EQ(buffer.compare(0, c.got, bytes, c.at < 10000 ? c.at : 0, c.got), 0);
        EXPECT_EQ(dos::tell(h), c.at + c.got);
    }
    EXPECT_EQ(dos::close(h), 0);
}

// Only a regular file is a data file; nothing else opens, and no open waits.
TEST_F(DosFiles, OnlyARegularFileOpens) {
    struct Case {
        const char* name;
        void (*make)();  // makes VESK1.DAT
        bool opens;
    };
    const Case cases[] = {
        {"regular_file", [] { std::ofstream("VESK1.DAT") << "data"; }, true},
        {"symlink_to_a_regular_file",
         [] {
             std::ofstream("REAL.DAT") << "data";
             ASSERT_EQ(::symlink("REAL.DAT", "VESK1.DAT"), 0);
         },
         true},
        {"fifo", [] { ASSERT_EQ(::mkfifo("VESK1.DAT", 0644), 0); }, false},
        {"directory", [] { ASSERT_EQ(::mkdir("VESK1.DAT", 0755), 0); }, false},
        {"symlink_to_dev_zero", [] { ASSERT_EQ(::symlink("/dev/zero", "VESK1.DAT"), 0); }, false},
        {"symlink_to_dev_tty", [] { ASSERT_EQ(::symlink("/dev/tty", "VESK1.DAT"), 0); }, false},
        {"dangling_symlink", [] { ASSERT_EQ(::symlink("NOWHERE.DAT", "VESK1.DAT"), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.make();
        const int h = dos::open("VESK1.DAT");
        EXPECT_EQ(h >= 0, c.opens);
        if (h < 0) continue;
        // Reads block as usual once open: the whole file comes.
        char buf[8] = {};
        EXPECT_EQ(dos::read(h, buf, sizeof buf), 4);
        EXPECT_EQ(std::string(buf, 4), "data");
        EXPECT_EQ(::fcntl(h, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_EQ(dos::close(h), 0);
    }
    EXPECT_EQ(dos::open_handles(), 0);
}

TEST_F(FarHeap, BudgetAndBytesInUse) {
    set_heap_budget(1000);
    const std::size_t base = heap_bytes_in_use();
    void* a = farmalloc(600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(heap_bytes_in_use(), base + 600);
    EXPECT_EQ(farmalloc(401), nullptr);  // over the budget
    void* b = farmalloc(400 - base);
    EXPECT_NE(b, nullptr);
    farfree(a);
    farfree(b);
    farfree(nullptr);
    EXPECT_EQ(heap_bytes_in_use(), base);
    set_heap_budget(conventional_memory_free);
}

}  // namespace
