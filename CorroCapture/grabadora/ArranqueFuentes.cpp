#include "CorroCapture/grabadora/ArranqueFuentes.h"

namespace corro {

void ArranqueFuentes::decidir(const std::optional<FalloCaptura>& sistema, const std::optional<FalloCaptura>& mic) {
    for (const auto* fallo : {&sistema, &mic}) {
        if (*fallo && (*fallo)->como<FalloCaptura::SinPermiso>()) throw **fallo;
    }
    if (sistema && mic) throw *sistema;
}

}  // namespace corro
