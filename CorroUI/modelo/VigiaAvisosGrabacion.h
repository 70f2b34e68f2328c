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

// Turns the recorder's health during one recording into notices: a track whose source dropped,
// and a change of microphone (at most one notice every 30 s).
class VigiaAvisosGrabacion {
public:
    explicit VigiaAvisosGrabacion(QUuid reunion) : reunion_(reunion) {}

    QList<AvisoSistema> revisar(const QSet<Pista>& caidas, qint64 cambiosDeMicro, const QDateTime& en);

private:
    QUuid reunion_;
    QSet<Pista> caidas_;
    std::map<Pista, qint64> veces_;
    qint64 cambiosVistos_ = 0;
    std::optional<QDateTime> ultimoMicro_;
};

}  // namespace corro
