#include "CorroUI/pantallas/HistorialNiveles.h"

namespace corro {

void HistorialNiveles::apuntar(const NivelesPistas& niveles) {
    mic.removeFirst();
    mic.append(niveles.mic);
    sistema.removeFirst();
    sistema.append(niveles.sistema);
}

}  // namespace corro
