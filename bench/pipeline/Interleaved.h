#pragma once

#include <cstring>
#include <vector>

// Google Benchmark's command line with the repetitions of every benchmark run in a random,
// interleaved order unless the line chooses an order itself: a machine whose speed drifts in
// the course of a run then slows a benchmark and its baseline alike, and their ratio holds.
// Pass the result's size and data to benchmark::Initialize; argv must outlive the result.
inline std::vector<char*> interleaved(int argc, char** argv) {
    static char flag[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen("--benchmark_enable_random_interleaving")) == 0)
            return arguments;
    arguments.push_back(flag);
    return arguments;
}
