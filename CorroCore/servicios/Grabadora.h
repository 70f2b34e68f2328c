#pragma once

#include "CorroCore/EstadoGrabadora.h"
#include "CorroCore/NivelesPistas.h"
#include "CorroCore/Pista.h"
#include "CorroCore/ResultadoPrueba.h"
#include "CorroCore/Trozo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>

namespace corro {

// The two-track recorder. Every member is used on the main thread; failures are FalloCaptura.
class Grabadora : public QObject {
    Q_OBJECT
    Q_PROPERTY(corro::EstadoGrabadora estado READ estado NOTIFY estadoCambiado)
    Q_PROPERTY(corro::NivelesPistas niveles READ niveles NOTIFY nivelesCambiados)
    Q_PROPERTY(QSet<corro::Pista> pistasCaidas READ pistasCaidas NOTIFY pistasCaidasCambiadas)
    Q_PROPERTY(qint64 cambiosDeMicro READ cambiosDeMicro NOTIFY cambiosDeMicroCambiado)
public:
    using QObject::QObject;

    virtual EstadoGrabadora estado() const = 0;
    // The latest levels while recording, silence otherwise.
    virtual NivelesPistas niveles() const = 0;
    // Tracks whose source is down at the moment.
    virtual QSet<Pista> pistasCaidas() const { return {}; }
    // Grows each time the microphone source came back or was remounted.
    virtual qint64 cambiosDeMicro() const { return 0; }

    // Called on the main thread with every chunk the recorder closes, of either track.
    std::function<void(const Trozo&)> alTrozoListo;

    // Starts recording that meeting, numbering chunks from 0. Throws FalloCaptura.
    virtual QCoro::Task<void> empezar(QUuid reunion) = 0;
    // Starts, or resumes after an interruption, numbering chunks from `primerIndice`. By default
    // it starts as empezar() does, ignoring the index.
    virtual QCoro::Task<void> empezarDesde(QUuid reunion, qint64 primerIndice);
    // The user is quitting on purpose: the running recording must not count as cut off later.
    virtual void salidaVoluntaria() {}
    // The others have been silent too long: note it and restart the system-audio source.
    virtual void otrosCallados() {}
    // Forget that this meeting's recording was cut off, so it is not offered for rescue again.
    virtual void olvidarCorte(QUuid reunion) { Q_UNUSED(reunion); }
    // Stops both tracks and returns every chunk closed during the recording, `mic` ones first.
    virtual QCoro::Task<QList<Trozo>> parar() = 0;
    // The recording test; never throws (a failure is in the result).
    virtual QCoro::Task<ResultadoPrueba> probar(double segundos) = 0;
    // Chunks on disk never confirmed as uploaded.
    virtual QList<Trozo> rescatables() = 0;
    // Records on disk that this chunk reached the server. Throws FalloCaptura.
    virtual void marcarSubido(const Trozo& trozo) = 0;
    // Meetings whose recording was cut off, other than the one recording now.
    virtual QList<QUuid> interrumpidas() = 0;

Q_SIGNALS:
    void estadoCambiado();
    void nivelesCambiados();
    void pistasCaidasCambiadas();
    void cambiosDeMicroCambiado();
};

}  // namespace corro
