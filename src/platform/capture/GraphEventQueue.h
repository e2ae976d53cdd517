#pragma once

#include <deque>
#include <mutex>

// Graph event codes waiting to be taken, in the order they were queued. Any thread may push.
// When full, a code that is already waiting is dropped, so a device that floods one event cannot
// grow the queue without bound while a different code (device loss) still gets in.
class GraphEventQueue {
public:
    static constexpr std::size_t Capacity = 64;

    void push(int code);
    // Takes the oldest code; false when empty.
    bool pop(int& code);
    bool isEmpty() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<int> codes_;
};
