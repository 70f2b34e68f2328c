#pragma once

#include <QString>

namespace plataforma {
class Preferencias;
}

namespace corro {

// The user's switch of automatic archiving. The settings screen writes it; the archive only reads.
class ArchivarEnCerebro {
public:
    static inline const QString clave = QStringLiteral("corro.archivarEnCerebro");

    // On unless the user stored false: a missing value or one of another type counts as on.
    static bool activo(const plataforma::Preferencias& preferencias);
};

}  // namespace corro
