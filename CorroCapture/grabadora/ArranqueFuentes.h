#pragma once

#include "CorroCore/FalloCaptura.h"

#include <optional>

namespace corro {

// Whether a recording may go on after its sources' starts: a missing permission always ends
// it (the system's first), two failed sources end it with the system's failure, and one source
// failing otherwise is left retrying.
class ArranqueFuentes {
public:
    // Returns when the recording may go on; throws the failure that ends the start.
    static void decidir(const std::optional<FalloCaptura>& sistema, const std::optional<FalloCaptura>& mic);
};

}  // namespace corro
