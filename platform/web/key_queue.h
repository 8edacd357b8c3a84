// Keys typed in the page and not yet read, each key's bytes kept together: a
// picture program takes one whole key and leaves the rest for the next reader,
// as keys wait in the PC's keyboard buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace web {

class KeyQueue {
public:
    using Key = std::vector<std::uint8_t>;
    // More keys than this are dropped, as a full keyboard buffer drops them.
    static constexpr std::size_t capacity = 64;

    // False when the key has no bytes or the queue is full.
    bool add(Key key);
    bool empty() const { return keys_.empty(); }
    // The bytes of every waiting key, in order.
    Key take_all();
    // The bytes of the first waiting key; none when the queue is empty.
    Key take_one();

private:
    std::deque<Key> keys_;
};

// The queue that the page's key events fill.
KeyQueue& typed_keys();

}  // namespace web
