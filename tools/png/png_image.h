// libpng's simplified image state, freed on every path.
#pragma once

#include <png.h>

#include <cstring>

namespace png {

class Image {
public:
    Image() {
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~Image() { png_image_free(&image_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    png_image* operator->() { return &image_; }
    png_image* get() { return &image_; }

private:
    png_image image_;
};

}  // namespace png
