/*
 * Checks the PNG built from a 320x200 frame and its palette, and the terminal commands that carry
 * it. A small reader takes the file apart again, checks its CRCs and inflates the pixel rows, so
 * the first test compares content and not compressed bytes. One image object serves several frames
 * in turn, because it may re-use compressed pixels and must still notice a changed palette or
 * pixel. The command tests take the PNG itself as their reference and compare its base64 with the
 * payload they cut out.
 */
#include "platform/term/picture/inline_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// PNG numbers have their high byte first: 00 00 01 40 gives 320. The cast keeps bytes from 0x80 up
// from being sign-extended over the others. The caller must have four bytes left at the offset.
std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Either ok is set or error says what stopped the reading; the other fields hold what was read up
// to then.
struct Decoded {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, depth = 0, type = 0;
    std::string palette, rows;  // rows with their filter bytes
};

// Reads the file back chunk by chunk, checking every CRC.
Decoded decode(const std::string& png) {
    Decoded d;
    // The comma expression stores the message and then returns the whole record, with ok still
    // false.
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return d.error = "no signature", d;
    std::string idat;
    // Besides its data a chunk takes 12 bytes: length, type and CRC, four each.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = u32(png, at);
        const std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        const auto* typed = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the data but not the length, so it starts four bytes into
        // the chunk and runs over length + 4 bytes.
        if (crc32(0, typed, length + 4) != u32(png, at + 8 + length)) return d.error = "bad CRC in " + type, d;
        if (type == "IHDR") {
            d.width = static_cast<int>(u32(data, 0)), d.height = static_cast<int>(u32(data, 4));
            d.depth = data[8], d.type = data[9];
        } else if (type == "PLTE") {
            d.palette = data;
        } else if (type == "IDAT") {
            // Several IDAT chunks form one zlib stream, so they are joined before inflating.
            idat += data;
        } else if (type == "IEND") {
            // Room for 200 rows of a filter byte and 320 pixels, 64200 bytes, and one to spare.
            // The size goes in as the capacity and comes back as the inflated length.
            d.rows.resize(200 * 321 + 1);
            uLongf size = static_cast<uLongf>(d.rows.size());
            if (uncompress(reinterpret_cast<Bytef*>(d.rows.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                           static_cast<uLong>(idat.size())) != Z_OK)
                return d.error = "IDAT does not inflate", d;
            d.rows.resize(size);
            d.ok = at + 12 == png.size();
            if (!d.ok) d.error = "bytes after IEND";
            return d;
        }
        at += 12 + length;
    }
    return d.error = "no IEND", d;
}

// The palette holds 256 registers of three values from 0 to 63. The pixels form 16 by 8 blocks of
// 20x25, each block in its own colour from 0 to 127: x 45, y 60 gives 2 + 2 * 16 = 34. A shifted
// or swapped row or column therefore shows.
struct Frame {
    std::vector<unsigned char> dac = std::vector<unsigned char>(768), pixels = std::vector<unsigned char>(64000);
    Frame() {
        for (int i = 0; i < 768; ++i) dac[i] = static_cast<unsigned char>(i * 7 % 64);
        for (int i = 0; i < 64000; ++i) pixels[i] = static_cast<unsigned char>((i % 320) / 20 + (i / 320) / 25 * 16);
    }
};

TEST(InlineImage, AnIndexedPngOfTheFrameWithTheDacAsPalette) {
    Frame f;
    frontend::InlineImage image;
    for (int pass = 0; pass < 2; ++pass) {  // the second with the compressed pixels re-used
        SCOPED_TRACE(pass);
        const Decoded d = decode(image.png(f.dac.data(), f.pixels.data()));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.width, 320);
        EXPECT_EQ(d.height, 200);
        EXPECT_EQ(d.depth, 8);
        EXPECT_EQ(d.type, 3);
        ASSERT_EQ(d.palette.size(), 768u);
        for (int i = 0; i < 768; ++i) {
            const unsigned v = f.dac[i];
            // Six bits become eight by repeating the top two at the bottom, so that 63 reaches 255
            // and not 252; 32 gives 128 + 2 = 130.
            ASSERT_EQ(static_cast<unsigned char>(d.palette[i]), (v << 2 | v >> 4)) << i;
        }
        ASSERT_EQ(d.rows.size(), 200u * 321u);
        for (int y = 0; y < 200; ++y) {
            ASSERT_EQ(d.rows[y * 321], '\0') << "filter of row " << y;
            ASSERT_EQ(d.rows.compare(y * 321 + 1, 320, reinterpret_cast<const char*>(f.pixels.data()) + y * 320, 320),
                      0)
                << "row " << y;
        }
        for (auto& c : f.dac) c = static_cast<unsigned char>(c / 2);  // a darker palette, the same pixels
    }
    f.pixels[12345] ^= 0xFF;  // new pixels are compressed afresh
    const Decoded d = decode(image.png(f.dac.data(), f.pixels.data()));
    ASSERT_TRUE(d.ok) << d.error;
    // Pixel 12345 is row 38, column 185. Each row has a filter byte in front, so it sits at 38 *
    // 321 + 1 + 185 = 12384.
    EXPECT_EQ(static_cast<unsigned char>(d.rows[12345 / 320 * 321 + 1 + 12345 % 320]), f.pixels[12345]);
}

// The payload of every command, joined, is the base64 of the file.
TEST(InlineImage, KittyAndIterm2CarryTheFileInBase64) {
    Frame f;
    frontend::InlineImage image;
    std::string expected;
    frontend::append_base64(expected, image.png(f.dac.data(), f.pixels.data()));

    const std::string kitty = image.kitty(f.dac.data(), f.pixels.data(), 2, 64, 24);
    // The image id 2 and the 64 by 24 cells come from the arguments; m=1 says that more commands
    // follow.
    EXPECT_EQ(kitty.rfind("\033_Ga=T,i=2,q=2,C=1,f=100,c=64,r=24,m=1;", 0), 0u);
    std::string joined;
    std::size_t commands = 0, last_more = 0;
    for (std::size_t at = 0; (at = kitty.find("\033_G", at)) != std::string::npos; ++commands) {
        const std::size_t semicolon = kitty.find(';', at), end = kitty.find("\033\\", at);
        ASSERT_NE(end, std::string::npos);
        const std::string keys = kitty.substr(at + 3, semicolon - at - 3),
                          payload = kitty.substr(semicolon + 1, end - semicolon - 1);
        EXPECT_LE(payload.size(), 4096u);
        if (kitty.find("\033_G", end) != std::string::npos) {
            // Four base64 characters hold three whole bytes, so a payload cut at a multiple of
            // four can be decoded by itself. The last one is free of this check.
            EXPECT_EQ(payload.size() % 4, 0u);
        }
        // Overwritten by each command, so after the loop it tells of the last one.
        last_more = keys.find("m=1") != std::string::npos;
        joined += payload;
        at = end;
    }
    EXPECT_GT(commands, 1u);
    EXPECT_EQ(last_more, 0u) << "the last command ends the image with m=0";
    EXPECT_EQ(joined, expected);

    const std::string iterm = image.iterm2(f.dac.data(), f.pixels.data(), 64, 24);
    const std::string head = "\033]1337;File=inline=1;size=";
    ASSERT_EQ(iterm.rfind(head, 0), 0u);
    EXPECT_NE(iterm.find(";width=64;height=24;preserveAspectRatio=0:"), std::string::npos);
    const std::size_t colon = iterm.find(':');
    // The length leaves out the colon and the closing BEL.
    EXPECT_EQ(iterm.substr(colon + 1, iterm.size() - colon - 2), expected);
    EXPECT_EQ(iterm.back(), '\a');
}

// One byte left over is padded with two equals signs, two bytes with one. The last case has the
// high bit set in each byte, which would go wrong if they were taken as signed.
TEST(InlineImage, Base64OfEveryLengthEnding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [in, out] : cases) {
        std::string s;
        frontend::append_base64(s, in);
        EXPECT_EQ(s, out) << in;
    }
}

}  // namespace
