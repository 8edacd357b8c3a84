// The picture programs in the page: the file of one is its stored data (the
// parameter block, then the picture block), which the loader puts into
// picshow's `stored` before picshow runs in-process.
#pragma once

#include <vector>

#include "platform/in_process_runner.h"

// picshow_main after loading `image`, or null when `image` is not a picture
// program's data as the picture file's check accepts it.
dos::InProcessRunner::Entry load_picture_program(const std::vector<unsigned char>& image);
