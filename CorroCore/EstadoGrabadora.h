#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/FalloCaptura.h"

#include <QDateTime>

namespace corro {

namespace estado_grabadora {
// The sources are starting.
struct Preparando {
    bool operator==(const Preparando&) const = default;
};
struct Grabando {
    QDateTime desde;
    bool operator==(const Grabando&) const = default;
};
// Capture stopped with this failure.
struct Fallo {
    FalloCaptura fallo;
    bool operator==(const Fallo&) const = default;
};
// Not recording.
struct Parada {
    bool operator==(const Parada&) const = default;
};
}  // namespace estado_grabadora

class EstadoGrabadora
    : public Casos<estado_grabadora::Preparando, estado_grabadora::Grabando,
                   estado_grabadora::Fallo, estado_grabadora::Parada> {
public:
    using Preparando = estado_grabadora::Preparando;
    using Grabando = estado_grabadora::Grabando;
    using Fallo = estado_grabadora::Fallo;
    using Parada = estado_grabadora::Parada;
    using Casos::Casos;
    // A recorder starts stopped.
    EstadoGrabadora() : Casos(Parada{}) {}

    bool operator==(const EstadoGrabadora&) const = default;
};

}  // namespace corro
