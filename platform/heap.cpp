/*
 * Hands out malloc blocks against a budget, recording each block's size so that farfree can give
 * the bytes back.
 */
#include "platform/heap.h"
#include "platform/test_hooks.h"

#include <cstdlib>

#include "platform/heap_state.h"
#include "platform/machine.h"

namespace dos {
namespace {
Heap& heap() { return machine().heap; }
}  // namespace

Heap::~Heap() {
    for (const auto& [block, bytes] : blocks) std::free(block);
}

void* farmalloc(unsigned long bytes) {
    Heap& h = heap();
    // Subtracting avoids the overflow that in_use + bytes could have, and needs in_use never to
    // exceed budget; set_heap_budget keeps to that by not going below in_use.
    if (bytes > h.budget - h.in_use) return nullptr;
    // malloc(0) may return null, which would look like a spent budget.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) return nullptr;
    h.blocks.emplace(block, bytes);
    h.in_use += bytes;
    return block;
}

void farfree(void* block) {
    Heap& h = heap();
    const auto it = h.blocks.find(block);
    if (it == h.blocks.end()) return;  // null, or not ours: ignored
    h.in_use -= it->second;
    h.blocks.erase(it);
    std::free(block);
}

std::size_t heap_bytes_in_use() { return heap().in_use; }
void set_heap_budget(std::size_t bytes) { heap().budget = bytes < heap().in_use ? heap().in_use : bytes; }

}  // namespace dos
