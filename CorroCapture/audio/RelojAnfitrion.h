#pragma once

#include <cstdint>
#include <ctime>

namespace corro {

// The host clock that capture times its buffers against: CLOCK_MONOTONIC in nanoseconds.
inline std::int64_t relojAnfitrionNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace corro
