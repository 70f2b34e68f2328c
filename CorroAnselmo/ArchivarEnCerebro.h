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
    // The switch is on and the knowledge base is there: without the folder `cerebro` the
    // archive is not set up, and nothing is prepared for it until the folder appears.
    static bool activo(const plataforma::Preferencias& preferencias, const QString& cerebro);
    // The knowledge base is set up on this computer: its folder `cerebro` is there. Asked each
    // time, so a folder made while the program runs counts from then on.
    static bool hayCerebro(const QString& cerebro);
};

}  // namespace corro
