#include "CorroAnselmo/ArchivarEnCerebro.h"

#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

bool ArchivarEnCerebro::activo(const plataforma::Preferencias& preferencias) {
    return preferencias.booleano(clave).value_or(true);
}

}  // namespace corro
