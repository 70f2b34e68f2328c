#pragma once

#include "CorroCore/Pista.h"
#include "CorroUI/modelo/AvisoSistema.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>

#include <map>
#include <optional>

namespace corro {

// Turns the recorder's health during one recording into notices: a track whose source dropped
// while the other goes on ("solo" the other), and a change of microphone (at most one notice every
// 30 s). When both sources are lost the recording's reconnecting state says so, and no "solo"
// notice goes out: a sound server that dies takes both tracks, each reported on its own a moment
// apart, so a drop is noticed only once the other track has stayed up beside it for `asentarse`.
class VigiaAvisosGrabacion {
public:
    static constexpr qint64 asentarseMs = 2000;

    explicit VigiaAvisosGrabacion(QUuid reunion) : reunion_(reunion) {}

    QList<AvisoSistema> revisar(const QSet<Pista>& caidas, qint64 cambiosDeMicro, const QDateTime& en);

private:
    // A drop not noticed yet: its number and since when the other track has been up beside it.
    struct Pendiente {
        qint64 vez;
        QDateTime desde;
    };

    QUuid reunion_;
    QSet<Pista> caidas_;
    std::map<Pista, qint64> veces_;
    std::map<Pista, Pendiente> pendientes_;
    qint64 cambiosVistos_ = 0;
    std::optional<QDateTime> ultimoMicro_;
};

}  // namespace corro
