#include "platform/image/BandWorkers.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <sched.h>

BandWorkers::BandWorkers(int threads)
    : threads_(threads > 0 ? threads : defaultThreads()) {}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

int BandWorkers::defaultThreads() {
    return std::clamp(processors(), 1, 4);
}

int BandWorkers::processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void BandWorkers::run(const std::function<void(int band, int bands)>& work) {
    if (threads_ == 1) {
        work(0, 1);
        return;
    }
    start(work);
    work(0, threads_);
    waitForBands();
}

void BandWorkers::share(const std::function<void()>& work) {
    if (threads_ == 1) {
        work();
        return;
    }
    const std::function<void(int, int)> band = [&work](int, int) {
        work();
    };
    start(band);
    work();
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        pending_ -= threads_ - 1 - started_;
    }
    waitForBands();
}

void BandWorkers::start(const std::function<void(int, int)>& work) {
    if (workers_.empty()) {
        for (int band = 1; band < threads_; ++band)
            workers_.emplace_back([this, band] { serve(band); });
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        pending_ = threads_ - 1;
        open_ = true;
        started_ = 0;
        ++generation_;
    }
    start_.notify_all();
}

void BandWorkers::waitForBands() {
    // The other bands end about when this one does, and a thread that goes to sleep can take
    // far longer than that to be woken again (hundreds of microseconds in a virtual machine).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
    while (pending_.load() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

void BandWorkers::serve(int band) {
    pthread_setname_np(pthread_self(), "image bands");
    unsigned long long seen = 0;
    for (;;) {
        const std::function<void(int, int)>* work = nullptr;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            if (!open_)
                continue;
            ++started_;
            work = work_;
        }
        (*work)(band, threads_);
        std::lock_guard lock(mutex_);
        if (--pending_ == 0)
            done_.notify_one();
    }
}
