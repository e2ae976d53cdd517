#include "library/avi/AviFrameQueue.h"

#include <gtest/gtest.h>
#include <thread>

TEST(AviFrameQueue, HandsOutNoMoreThanItsBuffersAndReusesThem) {
    AviFrameQueue queue(16, 2);
    AviFrameQueue::Buffer first = queue.acquire();
    AviFrameQueue::Buffer second = queue.acquire();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(queue.acquire()) << "a third buffer while two are in flight";

    const uchar* firstAddress = first.get();
    queue.submit(std::move(first));
    queue.submit(std::move(second));
    AviFrameQueue::Buffer taken = queue.take();
    EXPECT_EQ(taken.get(), firstAddress) << "buffers are written in the order they came";
    queue.recycle(std::move(taken));
    EXPECT_EQ(queue.acquire().get(), firstAddress);
    EXPECT_EQ(queue.allocatedBuffers(), 2);
}

TEST(AviFrameQueue, TakeWaitsForFramesAndEndsAfterTheInputCloses) {
    AviFrameQueue queue(16, 3);
    int taken = 0;
    std::thread consumer([&] {
        while (AviFrameQueue::Buffer buffer = queue.take()) {
            ++taken;
            queue.recycle(std::move(buffer));
        }
    });
    for (int i = 0; i < 5;) {
        if (AviFrameQueue::Buffer buffer = queue.acquire()) {
            queue.submit(std::move(buffer));
            ++i;
        } else {
            std::this_thread::yield();
        }
    }
    queue.closeInput();
    consumer.join();
    EXPECT_EQ(taken, 5) << "frames queued before the close are still written";
    EXPECT_FALSE(queue.acquire()) << "nothing is handed out once the input is closed";
}
