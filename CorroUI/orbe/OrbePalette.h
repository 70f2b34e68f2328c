#pragma once

#include "CorroUI/modelo/AppModel.h"

#include <array>

namespace corro {

using ColorOrbe = std::array<float, 3>;
using ColoresOrbe = std::array<ColorOrbe, 3>;

// The orb's three colours for a phase: two neon colours of the appearance, then the night colour.
struct OrbePalette {
    static ColoresOrbe colors(OrbPhase phase, bool light);
};

}  // namespace corro
