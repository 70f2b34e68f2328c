#pragma once

#include "CorroCore/TextoEnum.h"

#include <QHashFunctions>

namespace corro {

// A system permission the program needs. Its text value (the case name) is also its id and its
// JSON form.
enum class Permiso { microfono, audioSistema, pantalla, notificaciones };

template <>
struct NombresEnum<Permiso> {
    static constexpr std::array valores{
        ParNombre<Permiso>{Permiso::microfono, u"microfono"},
        ParNombre<Permiso>{Permiso::audioSistema, u"audioSistema"},
        ParNombre<Permiso>{Permiso::pantalla, u"pantalla"},
        ParNombre<Permiso>{Permiso::notificaciones, u"notificaciones"}};
};

// Recording works without the screen and notification permissions.
constexpr bool esOpcional(Permiso p) {
    return p == Permiso::pantalla || p == Permiso::notificaciones;
}

inline size_t qHash(Permiso p, size_t semilla = 0) noexcept {
    return ::qHash(static_cast<int>(p), semilla);
}

// `sePideAlUsar`: not decided yet; the system asks on first use.
enum class EstadoPermiso { concedido, falta, sePideAlUsar };

}  // namespace corro
