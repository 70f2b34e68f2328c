#pragma once

#include "CorroCore/Casos.h"

#include <QString>

#include <optional>

namespace corro {

// The signed-in user.
struct Usuario {
    QString id;
    // The e-mail address.
    QString correo;
    // The display name.
    std::optional<QString> nombre;

    bool operator==(const Usuario&) const = default;
};

namespace estado_cuenta {
// Signed in as this user.
struct Dentro {
    Usuario usuario;
    bool operator==(const Dentro&) const = default;
};
// The last sign-in or refresh failed; the text is shown.
struct Fallo {
    QString texto;
    bool operator==(const Fallo&) const = default;
};
struct SinEntrar {
    bool operator==(const SinEntrar&) const = default;
};
// A sign-in or the first refresh is under way.
struct Entrando {
    bool operator==(const Entrando&) const = default;
};
}  // namespace estado_cuenta

class EstadoCuenta : public Casos<estado_cuenta::Dentro, estado_cuenta::Fallo,
                                  estado_cuenta::SinEntrar, estado_cuenta::Entrando> {
public:
    using Dentro = estado_cuenta::Dentro;
    using Fallo = estado_cuenta::Fallo;
    using SinEntrar = estado_cuenta::SinEntrar;
    using Entrando = estado_cuenta::Entrando;
    using Casos::Casos;
    EstadoCuenta() : Casos(SinEntrar{}) {}

    bool operator==(const EstadoCuenta&) const = default;
};

}  // namespace corro
