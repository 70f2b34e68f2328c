#include "CorroCore/ProgresoProcesado.h"

#include <algorithm>

namespace corro {

bool ProgresoProcesado::terminado() const {
    const auto pasos = todos<PasoProcesado>();
    return std::all_of(pasos.begin(), pasos.end(), [&](PasoProcesado p) { return hechos.contains(p); });
}

}  // namespace corro
