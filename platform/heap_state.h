// The far heap inside the machine: its budget and the blocks given out,
// freed when the machine goes.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/heap.h"

namespace dos {

class Heap {
public:
    Heap() = default;
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    std::size_t budget = conventional_memory_free;
    std::size_t in_use = 0;
    std::unordered_map<void*, std::size_t> blocks;
};

}  // namespace dos
