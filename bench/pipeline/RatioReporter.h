#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The console report of Google Benchmark, keeping each benchmark's time per iteration (the
// median when it ran repeatedly) and its spread (the coefficient of variation over the
// repetitions) so that ratios against a baseline of the same run can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    medians_[run.run_name.function_name] = seconds;
                    for (const auto& [counter, value] : run.counters)
                        counters_[run.run_name.function_name][counter] = value;
                } else if (run.aggregate_name == "cv") // a fraction, not a time per iteration
                    spreads_[run.run_name.function_name] = run.real_accumulated_time;
            } else {
                singles_[run.run_name.function_name] = seconds;
                for (const auto& [counter, value] : run.counters)
                    counters_[run.run_name.function_name].try_emplace(counter, value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, or 0 when the benchmark did not run.
    double seconds(const std::string& name) const {
        if (auto found = medians_.find(name); found != medians_.end())
            return found->second;
        if (auto found = singles_.find(name); found != singles_.end())
            return found->second;
        return 0;
    }

    // A counter of name (its median when it ran repeatedly), or 0.
    double counter(const std::string& name, const std::string& counter) const {
        const auto found = counters_.find(name);
        if (found == counters_.end())
            return 0;
        const auto value = found->second.find(counter);
        return value != found->second.end() ? double(value->second) : 0;
    }

    // The spread of name's repetitions as a fraction of their mean, or 0 when it ran once.
    double spread(const std::string& name) const {
        const auto found = spreads_.find(name);
        return found != spreads_.end() ? found->second : 0;
    }

    // One line: the label, name's time over baseline's with both spreads, and the goal when
    // there is one (0: none). Returns false when a goal was missed.
    bool printRatio(const std::string& label, const std::string& name, const std::string& baseline,
                    double goal = 0) const {
        const double numerator = seconds(name), denominator = seconds(baseline);
        if (numerator <= 0 || denominator <= 0) {
            std::printf("  %-48s (not run)\n", label.c_str());
            return true;
        }
        const double ratio = numerator / denominator;
        char spreads[48];
        std::snprintf(spreads, sizeof spreads, "(spread %4.1f%% / %4.1f%%)", 100 * spread(name),
                      100 * spread(baseline));
        if (goal > 0) {
            const bool met = ratio <= goal;
            std::printf("  %-48s %6.2fx %s   goal <= %.2fx: %s\n", label.c_str(), ratio, spreads,
                        goal, met ? "met" : "MISSED");
            return met;
        }
        std::printf("  %-48s %6.2fx %s\n", label.c_str(), ratio, spreads);
        return true;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;
    std::map<std::string, double> spreads_;
    std::map<std::string, std::map<std::string, double>> counters_;
};
