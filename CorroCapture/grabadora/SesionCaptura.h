#pragma once

#include "CorroCapture/audio/DosPistas.h"
#include "CorroCapture/audio/Entrada.h"
#include "CorroCapture/fuentes/AvisoFuente.h"
#include "CorroCapture/fuentes/FuentePulso.h"
#include "CorroCapture/fuentes/Temporizador.h"
#include "CorroCapture/grabadora/MedidaPrueba.h"
#include "CorroCore/FalloCaptura.h"
#include "CorroCore/Pista.h"
#include "CorroCore/Trozo.h"

#include <QCoroTask>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace corro {

// One recording or recording test: both sources, the writer, the recording's clock origin and
// each track's current input. Built once per recording, mounted once, stopped by its owner,
// never reused. Shared between the recorder, the sources' callbacks and the teardown threads.
class SesionCaptura : public std::enable_shared_from_this<SesionCaptura> {
public:
    using AlAviso = std::function<void(Pista, const AvisoFuente&)>;

    // `programar` schedules the sources' remount retries.
    static std::shared_ptr<SesionCaptura> crear(QUuid reunion, QString carpeta, std::shared_ptr<DosPistas> escritor,
                                                Temporizador::Programar programar = &Temporizador::programar);
    SesionCaptura(const SesionCaptura&) = delete;
    SesionCaptura& operator=(const SesionCaptura&) = delete;

    const QUuid& reunion() const { return reunion_; }
    const QString& carpeta() const { return carpeta_; }
    DosPistas& escritor() const { return *escritor_; }
    std::int64_t origenNs() const { return origenNs_; }

    // Creates both sources, then starts the system audio and the microphone, in that order,
    // each within `espera` seconds. With `tolerante`, one source failing for a reason other
    // than a permission is left retrying and the recording goes on. Throws FalloCaptura; the
    // sources are never stopped here: after a failure the owner stops them (cerrar()).
    QCoro::Task<void> montar(double espera, bool tolerante, AlAviso alAviso);
    // The new input of a track, for the writer to take over at its next pass.
    void enganchar(std::shared_ptr<Entrada> entrada, Pista pista);
    // What has arrived on a track, with the writer's peak for it.
    MedidaPrueba::Lectura lectura(Pista pista, double pico);

    std::shared_ptr<FuentePulso> sistema() const;
    std::shared_ptr<FuentePulso> microfono() const;
    // Frames lost on both tracks: dropped by the server before we read them, or by the writer
    // falling a whole ring behind.
    std::int64_t framesPerdidos() const;
    // Blocking: stops the system source, then the microphone, each once it has handed on its
    // audio up to this moment (within a bounded wait), then drains the writer, ends both
    // tracks at this moment and closes the open chunks; returns every chunk of the recording
    // (mic first).
    std::vector<Trozo> cerrar();

    // Runs a blocking operation on a new thread: its answer, its failure, or `siNoContesta`
    // when it has not answered within `segundos`, whichever comes first. A late answer is dropped.
    static QCoro::Task<void> conEspera(double segundos, FalloCaptura siNoContesta, std::function<void()> operacion);

private:
    SesionCaptura(QUuid reunion, QString carpeta, std::shared_ptr<DosPistas> escritor, Temporizador::Programar programar);
    std::shared_ptr<FuentePulso> crearFuente(Pista pista, const AlAviso& alAviso);

    const QUuid reunion_;
    const QString carpeta_;
    const std::shared_ptr<DosPistas> escritor_;
    const Temporizador::Programar programar_;
    const std::int64_t origenNs_;
    const LineaComun comun_;  // both sources' timeline

    mutable std::mutex lock_;  // guards the three below; never held with the writer's lock
    std::shared_ptr<FuentePulso> sistema_;
    std::shared_ptr<FuentePulso> microfono_;
    std::map<Pista, std::shared_ptr<Entrada>> entradas_;
};

}  // namespace corro
