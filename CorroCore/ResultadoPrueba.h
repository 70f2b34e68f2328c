#pragma once

#include "CorroCore/FalloCaptura.h"
#include "CorroCore/Pista.h"

#include <QList>

#include <optional>

namespace corro {

// The result of the recording test: the peak of each track (0 to 1), or why it failed to run.
struct ResultadoPrueba {
    double picoMic = 0;
    double picoSistema = 0;
    std::optional<FalloCaptura> fallo;

    // A track brings sound when its peak is strictly above this; exactly 0.003 is silence.
    static constexpr double umbral = 0.003;

    bool micTraeVoz() const { return !fallo && picoMic > umbral; }
    bool sistemaTraeAudio() const { return !fallo && picoSistema > umbral; }
    bool pasa() const { return micTraeVoz() && sistemaTraeAudio(); }
    // The silent tracks, `mic` before `sistema`; none when the test failed to run.
    QList<Pista> pistasMudas() const;

    bool operator==(const ResultadoPrueba&) const = default;
};

}  // namespace corro
