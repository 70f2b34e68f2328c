#pragma once

#include "CorroCore/Permiso.h"
#include "CorroCore/TextoEnum.h"

#include <QString>

#include <optional>

namespace corro {

// The ten steps of the onboarding, in order; the raw value is the position.
enum class PasoArranque : int {
    bienvenida,
    cuenta,
    microfono,
    audioSistema,
    pantalla,
    notificaciones,
    prueba,
    conectarIA,
    dondeVive,
    listo,
};

template <>
struct NombresEnum<PasoArranque> {
    using P = PasoArranque;
    static constexpr std::array valores{ParNombre<P>{P::bienvenida, u"bienvenida"},
                                        ParNombre<P>{P::cuenta, u"cuenta"},
                                        ParNombre<P>{P::microfono, u"microfono"},
                                        ParNombre<P>{P::audioSistema, u"audioSistema"},
                                        ParNombre<P>{P::pantalla, u"pantalla"},
                                        ParNombre<P>{P::notificaciones, u"notificaciones"},
                                        ParNombre<P>{P::prueba, u"prueba"},
                                        ParNombre<P>{P::conectarIA, u"conectarIA"},
                                        ParNombre<P>{P::dondeVive, u"dondeVive"},
                                        ParNombre<P>{P::listo, u"listo"}};
};

inline constexpr int numeroDePasos = int(NombresEnum<PasoArranque>::valores.size());

// The step with that position; none outside 0...9.
std::optional<PasoArranque> pasoArranque(int posicion);
// The step's short name, as the step marks show it.
QString titulo(PasoArranque paso);
// The permission a step asks for; only the four permission steps have one.
std::optional<Permiso> permisoDe(PasoArranque paso);
// The step that asks for a permission.
PasoArranque pasoDe(Permiso permiso);
// What the step indicator reads out in a first run: "Paso 3 de 10: Micrófono".
QString textoIndicador(PasoArranque paso);

}  // namespace corro
