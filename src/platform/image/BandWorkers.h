#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that share one piece of pixel work, each taking a band of it, with the calling
// thread taking the first. The threads start on the first run and then sleep until the next,
// so an owner that never needs them costs nothing. Runs come from one thread at a time.
class BandWorkers {
public:
    // threads counts the caller too; below 1 means defaultThreads().
    explicit BandWorkers(int threads = 0);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // How many bands a run has: the workers plus the caller.
    int threads() const { return threads_; }
    // Up to four, and no more than processors().
    static int defaultThreads();
    // The processors this process may run on: fewer than the machine has when its affinity is
    // limited (taskset, a container's CPU set), where more threads would only take turns.
    static int processors();

    // Calls work(band, bands) for every band from 0 to bands - 1, where bands = threads(),
    // band 0 on the calling thread, and returns when all have returned.
    void run(const std::function<void(int band, int bands)>& work);
    // Calls work on the calling thread and on each worker that wakes before the caller's call
    // returns, and returns when every call made has returned: for work that its callers take
    // in pieces until none is left, which a worker that wakes late (the machine busy) would only
    // hold up.
    void share(const std::function<void()>& work);

private:
    void start(const std::function<void(int, int)>& work);
    void waitForBands();
    void serve(int band);

    int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(int, int)>* work_ = nullptr;
    unsigned long long generation_ = 0;
    std::atomic<int> pending_ = 0; // bands of the run that have yet to return
    bool open_ = false;            // workers that wake now take their band of the run
    int started_ = 0;              // workers that took it
    bool stopping_ = false;
};
