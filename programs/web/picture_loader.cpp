#include "programs/web/picture_loader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "picshow/PICSHOW.h"

picshow_data stored;

// The file's 16-bit fields are little-endian, as the copy into `stored` takes them.
static_assert(std::endian::native == std::endian::little);

namespace {

bool is_picture_data(const std::vector<unsigned char>& image) {
    if (image.size() != sizeof(picshow_data)) return false;
    picshow_data data;
    std::memcpy(&data, image.data(), sizeof data);
    if (!std::memchr(data.exit_msg, '$', sizeof data.exit_msg)) return false;
    if (data.cycle_offset != 3 * data.cycle_first) return false;
    if (data.cycle_offset + data.cycle_count > sizeof data.palette) return false;
    return std::all_of(std::begin(data.palette), std::end(data.palette), [](unsigned char v) { return v <= 63; });
}

}  // namespace

dos::InProcessRunner::Entry load_picture_program(const std::vector<unsigned char>& image) {
    if (!is_picture_data(image)) return nullptr;
    std::memcpy(&stored, image.data(), sizeof stored);
    return picshow_main;
}
