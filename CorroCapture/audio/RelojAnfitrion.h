#pragma once

#include "Plataforma/Audio/RelojAudio.h"

#include <cstdint>

namespace corro {

// The host clock that capture times its buffers against (CLOCK_MONOTONIC, in nanoseconds): the
// same clock the sound server's streams are timed with, so origins and buffer times compare.
inline std::int64_t relojAnfitrionNs() { return plataforma::relojAudioNs(); }

}  // namespace corro
