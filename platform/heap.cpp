/*
 * Serves malloc blocks against a byte budget, recording each requested size so that freeing gives
 * back exactly what was charged.
 */
#include "platform/heap.h"
#include "platform/test_hooks.h"

#include <cstdlib>
#include <unordered_map>

namespace dos {
namespace {

struct Heap {
    std::size_t budget = conventional_memory_free;
    std::size_t in_use = 0;
    std::unordered_map<void*, std::size_t> blocks;
};

Heap& heap() {
    static Heap h;
    return h;
}

}  // namespace

void* farmalloc(unsigned long bytes) {
    Heap& h = heap();
    // in_use never exceeds budget, so this cannot wrap, whereas adding a huge request to in_use
    // could.
    if (bytes > h.budget - h.in_use) return nullptr;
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
// A budget below what is already handed out would make the subtraction in farmalloc wrap.
void set_heap_budget(std::size_t bytes) { heap().budget = bytes < heap().in_use ? heap().in_use : bytes; }

}  // namespace dos
