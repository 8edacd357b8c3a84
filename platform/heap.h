// The far heap over a budget the size of a PC's free conventional memory.
#pragma once

#include <cstddef>

namespace dos {

constexpr std::size_t conventional_memory_free = 600 * 1024;

void* farmalloc(unsigned long bytes);  // null when the budget is spent
void farfree(void* block);

}  // namespace dos
