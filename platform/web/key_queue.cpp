/*
 * Keeps typed keys in order, each as its own byte string, in one queue shared by the page's key
 * handler and its readers.
 */
#include "platform/web/key_queue.h"

#include <utility>

namespace web {

bool KeyQueue::add(Key key) {
    // A stored empty key would make empty() false and end a wait with nothing to read.
    if (key.empty() || keys_.size() >= capacity) return false;
    keys_.push_back(std::move(key));
    return true;
}

KeyQueue::Key KeyQueue::take_all() {
    Key bytes;
    for (const Key& key : keys_) bytes.insert(bytes.end(), key.begin(), key.end());
    keys_.clear();
    return bytes;
}

KeyQueue::Key KeyQueue::take_one() {
    if (keys_.empty()) return {};
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

KeyQueue& typed_keys() {
    static KeyQueue queue;
    return queue;
}

}  // namespace web
