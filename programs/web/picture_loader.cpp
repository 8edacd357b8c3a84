/*
 * Checks a picture file, then copies it over the single global `stored`, so each load replaces the
 * picture before it.
 */
#include "programs/web/picture_loader.h"

#include <cstring>

#include "picshow/PICSHOW.h"
#include "picshow/picture_format.h"

vesk::picshow_data vesk::stored;

dos::InProcessRunner::Entry load_picture_program(const std::vector<unsigned char>& image) {
    if (!picture::check(image).ok()) return nullptr;
    std::memcpy(&vesk::stored, image.data(), sizeof vesk::stored);
    return vesk::picshow_main;
}
