#include "programs/web/picture_loader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "picshow/PICSHOW.h"

vesk::picshow_data vesk::stored;

// The file's 16-bit fields are little-endian, as the copy into `stored` takes them.
static_assert(std::endian::native == std::endian::little);

namespace {

bool is_picture_data(const std::vector<unsigned char>& image) {
    if (image.size() != sizeof(vesk::picshow_data)) return false;
    vesk::picshow_data data;
    std::memcpy(&data, image.data(), sizeof data);
    if (!std::memchr(data.exit_msg, '$', sizeof data.exit_msg)) return false;
    if (data.cycle_offset != 3 * data.cycle_first) return false;
    if (data.cycle_offset + data.cycle_count > sizeof data.palette) return false;
    return std::all_of(std::begin(data.palette), std::end(data.palette), [](unsigned char v) { return v <= 63; });
}

}  // namespace

dos::InProcessRunner::Entry load_picture_program(const std::vector<unsigned char>& image) {
    if (!is_picture_data(image)) return nullptr;
    std::memcpy(&vesk::stored, image.data(), sizeof vesk::stored);
    return vesk::picshow_main;
}
