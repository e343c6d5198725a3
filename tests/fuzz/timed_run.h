// Every fuzz target runs its inputs through runTimed(), which holds them to
// a time limit as well as to the sanitizers.  The input is handed on at an
// odd address, as a resource may lie anywhere in a loaded image.
//
// An input that takes longer than the limit (WHEEZLE_FUZZ_SLOW_MS, 50 ms
// unless set) is run twice more: the machine is shared, and one slow run
// may be another process's doing.  When all three runs are over the limit
// the input is a slow unit: it is counted, reported on stderr and, when
// WHEEZLE_FUZZ_SLOW_DIR names a directory, kept there as slow-unit-<n>.
// At exit one line sums up, for scripts/fuzz.sh to read:
//     fuzz-timing: slow-units 0 limit-ms 50 slowest-ms 3.2
#pragma once

#include <cstddef>
#include <cstdint>

#include "resource/resources.h"

namespace fuzz {

using Body = void (*)(resource::Bytes input);

// Runs body on the input, timed; always returns 0, as libFuzzer expects.
int runTimed(const uint8_t *data, size_t size, Body body);

// Stops the fuzzer with a report (a crash, saved as one) when a promise
// the layer relies on is broken.
[[noreturn]] void broken(const char *promise);
inline void expect(bool holds, const char *promise) {
    if (!holds) broken(promise);
}

}  // namespace fuzz
