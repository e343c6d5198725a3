#include "timed_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// Plain data, so that the report at exit never reads a destroyed object.
struct Timing {
    bool started = false;
    double limitMs = 50;
    const char *slowDir = nullptr;
    int slowUnits = 0;
    double slowestMs = 0;  // of each input's fastest run
};
Timing timing;

void report() {
    std::fprintf(stderr, "fuzz-timing: slow-units %d limit-ms %g slowest-ms %.1f\n", timing.slowUnits, timing.limitMs,
                 timing.slowestMs);
}

void start() {
    timing.started = true;
    if (const char *limit = std::getenv("WHEEZLE_FUZZ_SLOW_MS")) timing.limitMs = std::atof(limit);
    timing.slowDir = std::getenv("WHEEZLE_FUZZ_SLOW_DIR");
    std::atexit(report);
}

double timedMs(resource::Bytes input, Body body) {
    auto begin = std::chrono::steady_clock::now();
    body(input);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

void keep(resource::Bytes input, double ms) {
    std::fprintf(stderr, "fuzz-timing: slow unit of %zu bytes, %.1f ms\n", input.size(), ms);
    if (!timing.slowDir) return;
    std::string path = std::string(timing.slowDir) + "/slow-unit-" + std::to_string(timing.slowUnits);
    if (FILE *file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int runTimed(const uint8_t *data, size_t size, Body body) {
    if (!timing.started) start();
    // The bytes sit at an odd address with nothing after them: an unaligned
    // load (UBSan) or a read past the end (ASan) stops the run.
    std::vector<uint8_t> copy(size + 1);
    std::copy(data, data + size, copy.begin() + 1);
    resource::Bytes input(copy.data() + 1, size);
    double ms = timedMs(input, body);
    for (int again = 0; again < 2 && ms > timing.limitMs; ++again) ms = std::min(ms, timedMs(input, body));
    if (ms > timing.limitMs) {
        ++timing.slowUnits;
        keep(input, ms);
    }
    timing.slowestMs = std::max(timing.slowestMs, ms);
    return 0;
}

void broken(const char *promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz
