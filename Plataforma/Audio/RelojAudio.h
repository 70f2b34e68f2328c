#pragma once

#include <cstdint>
#include <ctime>

namespace plataforma {

// The host clock of capture: CLOCK_MONOTONIC, the clock libpulse times its streams with. A
// recording's origin and every buffer's first-frame time are read from it, so they compare.
inline std::int64_t relojAudioNs() noexcept {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

}  // namespace plataforma
