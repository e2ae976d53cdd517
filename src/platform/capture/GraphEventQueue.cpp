#include "platform/capture/GraphEventQueue.h"

#include <algorithm>

void GraphEventQueue::push(int code) {
    std::lock_guard lock(mutex_);
    if (codes_.size() >= Capacity && std::find(codes_.begin(), codes_.end(), code) != codes_.end())
        return;
    codes_.push_back(code);
}

bool GraphEventQueue::pop(int& code) {
    std::lock_guard lock(mutex_);
    if (codes_.empty())
        return false;
    code = codes_.front();
    codes_.pop_front();
    return true;
}

bool GraphEventQueue::isEmpty() const {
    std::lock_guard lock(mutex_);
    return codes_.empty();
}

void GraphEventQueue::clear() {
    std::lock_guard lock(mutex_);
    codes_.clear();
}
