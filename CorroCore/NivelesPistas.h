#pragma once

#include <algorithm>

namespace corro {

// The live levels of both tracks: 0 at or below the meter's floor, 1 at full scale.
struct NivelesPistas {
    double mic = 0;
    double sistema = 0;

    // Reported whenever the recorder is not recording.
    static constexpr NivelesPistas silencio() { return {}; }
    constexpr double mayor() const { return std::max(mic, sistema); }

    bool operator==(const NivelesPistas&) const = default;
};

}  // namespace corro
