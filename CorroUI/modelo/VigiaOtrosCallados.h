#pragma once

#include "CorroCore/NivelesPistas.h"
#include "CorroUI/modelo/AvisoSistema.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <optional>

namespace corro {

// Tells when the other participants have gone silent while the user keeps talking, which
// suggests their audio is no longer being captured. They count as heard with 2 s of system
// audio within the last 10 s, and as silent after `plazo` s without that, once the user has
// spoken in 3 separate turns since.
class VigiaOtrosCallados {
public:
    VigiaOtrosCallados(QUuid reunion, double plazo) : reunion_(reunion), plazo_(plazo) {}

    std::optional<AvisoSistema> revisar(const NivelesPistas& niveles, const QDateTime& en);
    bool callados() const { return callados_; }

    static constexpr double umbral = 0.003;

private:
    struct Muestra {
        QDateTime fecha;
        double segundos = 0;
    };

    QUuid reunion_;
    double plazo_;
    std::optional<QDateTime> ultimoOtros_;
    QList<Muestra> otrosRecientes_;
    std::optional<QDateTime> ultimaMuestra_;
    std::optional<QDateTime> ultimaVozTuya_;
    int turnosTuyos_ = 0;
    std::optional<QDateTime> ultimoAviso_;
    qint64 veces_ = 0;
    bool callados_ = false;
};

// Seconds from `desde` to `hasta`, fractional.
inline double segundosEntre(const QDateTime& desde, const QDateTime& hasta) {
    return double(desde.msecsTo(hasta)) / 1000.0;
}

}  // namespace corro
