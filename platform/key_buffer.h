// A keyboard buffer of fixed size: what does not fit is dropped, as a full
// PC buffer dropped keys.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>

namespace dos {

// Ample for any typing; a front end that queues every event it gets cannot
// make it grow without limit.
constexpr std::size_t key_buffer_capacity = 4096;

template <typename Key>
class KeyBuffer {
public:
    // Queues the keys all together, or none of them when they do not all fit
    // (an extended key is never cut in two). False when they were dropped.
    bool push(std::initializer_list<Key> keys) {
        if (keys.size() > key_buffer_capacity - queued_.size()) return false;
        queued_.insert(queued_.end(), keys);
        return true;
    }
    bool empty() const { return queued_.empty(); }
    std::size_t size() const { return queued_.size(); }
    Key pop() {
        const Key key = queued_.front();
        queued_.pop_front();
        return key;
    }
    void clear() { queued_.clear(); }

private:
    std::deque<Key> queued_;
};

}  // namespace dos
