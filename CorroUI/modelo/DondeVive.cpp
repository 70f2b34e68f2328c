#include "CorroUI/modelo/DondeVive.h"

#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

DondeVive leerDondeVive(const plataforma::Preferencias& preferencias) {
    const auto guardado = preferencias.texto(QLatin1String(claveDondeVive));
    return guardado && *guardado == texto(DondeVive::soloBarra) ? DondeVive::soloBarra : DondeVive::barraYFlotante;
}

}  // namespace corro
