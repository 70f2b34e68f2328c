#include "CorroUI/Arranque/PasoArranque.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

namespace {

// The permission steps follow each other in the permissions' own order, from this one.
constexpr int primerPasoDePermiso = int(PasoArranque::microfono);

}  // namespace

std::optional<PasoArranque> pasoArranque(int posicion) {
    if (posicion < 0 || posicion >= numeroDePasos) return std::nullopt;
    return PasoArranque(posicion);
}

QString titulo(PasoArranque paso) {
    switch (paso) {
    case PasoArranque::bienvenida: return loc("Bienvenida");
    case PasoArranque::cuenta: return loc("Cuenta");
    case PasoArranque::microfono: return loc("Micrófono");
    case PasoArranque::audioSistema: return loc("Audio del ordenador");
    case PasoArranque::pantalla: return loc("Pantalla");
    case PasoArranque::notificaciones: return loc("Avisos");
    case PasoArranque::prueba: return loc("Prueba");
    case PasoArranque::conectarIA: return loc("Tu IA");
    case PasoArranque::dondeVive: return loc("Dónde");
    case PasoArranque::listo: return loc("Listo");
    }
    return {};
}

std::optional<Permiso> permisoDe(PasoArranque paso) {
    const int i = int(paso) - primerPasoDePermiso;
    const auto permisos = todos<Permiso>();
    if (i < 0 || i >= int(permisos.size())) return std::nullopt;
    return permisos[std::size_t(i)];
}

PasoArranque pasoDe(Permiso permiso) { return PasoArranque(int(permiso) + primerPasoDePermiso); }

QString textoIndicador(PasoArranque paso) {
    return locf("Paso %lld de %lld: %@", {qlonglong(paso) + 1, qlonglong(numeroDePasos), titulo(paso)});
}

}  // namespace corro
