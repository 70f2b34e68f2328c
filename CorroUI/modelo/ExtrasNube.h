#pragma once

#include "CorroCloud/PiezasNube.h"
#include "CorroCore/ActaLista.h"
#include "CorroCore/ConexionIA.h"
#include "CorroCore/MotivoFallo.h"
#include "CorroCore/Trozo.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <exception>
#include <functional>
#include <optional>

namespace corro {

// Server operations beside Nube. An empty function is a feature this build does not offer.
struct ExtrasNube {
    // The failure reason of a server or network error; none leaves it to the model's own rule.
    std::function<std::optional<MotivoFallo>(std::exception_ptr)> motivo;
    // Answers the open question of a meeting that has this text, the one numbered by the first
    // number of those with it, asked as many times as the second (its place is looked up on the
    // server's notes as the answer goes out); the updated notes come back.
    std::function<QCoro::Task<ActaLista>(QUuid, QString, QString, qint64, qint64)> responder;
    // Uploads one screenshot file of a meeting with its index and its second in the meeting.
    std::function<QCoro::Task<void>(QUrl, QUuid, qint64, double)> subirCaptura;
    std::function<QCoro::Task<void>(QString)> cambiarNombre;
    // Whether the server keeps transcripts for this user.
    std::function<bool()> guardaTranscripcion;
    std::function<QCoro::Task<void>(bool)> cambiarGuardarTranscripcion;
    // A meeting's whole transcript; none when the server has none.
    std::function<QCoro::Task<std::optional<QString>>(QUuid)> transcripcion;
    // The server refused chunks of this meeting past its per-meeting maximum.
    std::function<bool(QUuid)> pasoDelTope;
    // This chunk was refused for being past the per-meeting maximum.
    std::function<bool(const Trozo&)> fueraDelTope;
    std::function<QCoro::Task<CodigoWeb>()> codigoWeb;
    bool conApple = false;
    bool conGoogle = false;
    // No server behind the account: signing in stays on this computer.
    bool sinServidor = false;

    // Every operation of the same name of the server parts.
    static ExtrasNube de(const PiezasNube& piezas);
};

}  // namespace corro
