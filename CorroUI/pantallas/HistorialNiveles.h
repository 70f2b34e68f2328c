#pragma once

#include "CorroCore/NivelesPistas.h"

#include <QList>

namespace corro {

// The last level samples of both tracks, oldest first, always `muestras` of each: a fixed-size
// shift per sample, so nothing grows with the length of the recording.
struct HistorialNiveles {
    static constexpr qsizetype muestras = 40;

    QList<double> mic = QList<double>(muestras, 0.0);
    QList<double> sistema = QList<double>(muestras, 0.0);

    void apuntar(const NivelesPistas& niveles);

    bool operator==(const HistorialNiveles&) const = default;
};

}  // namespace corro
