// The picture renderer's own cost for each output, in-process for an 80x25
// terminal: bytes and time per frame, and the CPU time of a whole fade (64
// frames, each from the palette one step darker, none dropped). The programs'
// figures in a terminal, against their goals, are bench_pictures'.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/term/picture/picture_renderer.h"
#include "platform/vga.h"

namespace {

double cpu_seconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);  // every thread of the process
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A picture with detail everywhere: three colour ramps across, a grey ramp down, a checker.
void make_picture(std::vector<unsigned char>& palette, std::vector<unsigned char>& pixels) {
    palette.assign(dos::dac_bytes, 0);
    for (int r = 0; r < 256; ++r) {
        const int v = r % 64, hue = r / 64;
        palette[r * 3] = static_cast<unsigned char>(hue == 0 || hue == 3 ? v : 0);
        palette[r * 3 + 1] = static_cast<unsigned char>(hue == 1 || hue == 3 ? v : 0);
        palette[r * 3 + 2] = static_cast<unsigned char>(hue == 2 || hue == 3 ? v : 0);
    }
    pixels.assign(dos::vga_bytes, 0);
    for (int y = 0; y < dos::vga_height; ++y)
        for (int x = 0; x < dos::vga_width; ++x) {
            const int band = y * 4 / dos::vga_height;
            int v = band == 3 ? y % 64 : x * 64 / dos::vga_width;
            if (((x / 16) + (y / 16)) % 2 == 0 && band == 1) v = 63 - v;
            pixels[y * dos::vga_width + x] = static_cast<unsigned char>(band * 64 + v);
        }
}

}  // namespace

int main() {
    using frontend::PictureOutput;
    std::vector<unsigned char> palette, pixels;
    make_picture(palette, pixels);
    const frontend::TerminalSize size{80, 25, 0, 0};

    std::printf("%-18s %8s %12s %12s %10s %10s\n", "output (80x25)", "cells", "bytes/frame", "ms/frame", "fade CPU s",
                "fade wall s");
    for (PictureOutput output : frontend::all_picture_outputs) {
        frontend::PictureRenderer renderer(output, size);
        const frontend::Placement& at = renderer.placement();
        renderer.frame(palette.data(), pixels.data());  // warm up

        std::vector<unsigned char> fading = palette;
        std::size_t bytes = 0;
        const double cpu_start = cpu_seconds();
        const auto wall_start = std::chrono::steady_clock::now();
        for (int step = 0; step < 64; ++step) {
            for (auto& c : fading)
                if (c > 0) --c;
            bytes += renderer.frame(fading.data(), pixels.data()).size();
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        const double cpu = cpu_seconds() - cpu_start;
        char cells[16];
        std::snprintf(cells, sizeof cells, "%dx%d", at.cols, at.rows);
        std::printf("%-18s %8s %12zu %12.2f %10.3f %10.3f\n", frontend::output_name(output), cells, bytes / 64,
                    wall * 1000 / 64, cpu, wall);
    }
    return 0;
}
