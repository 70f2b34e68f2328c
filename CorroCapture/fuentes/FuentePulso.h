#pragma once

#include "CorroCapture/audio/Entrada.h"
#include "CorroCapture/fuentes/AvisoFuente.h"
#include "CorroCapture/fuentes/Remontador.h"
#include "CorroCapture/fuentes/Temporizador.h"
#include "CorroCapture/fuentes/Vigilante.h"
#include "Plataforma/Audio/CapturaPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"
#include "Plataforma/Audio/ParejaDeFlujos.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace corro {

// What the two sources of one recording share: how far their tracks' timeline has been moved on
// (see Alineador) and their streams' word to each other (see SelloDeBloques). A source built
// without its partner's shares nothing.
struct LineaComun {
    std::shared_ptr<AdelantoComun> adelanto = std::make_shared<AdelantoComun>(0);
    std::shared_ptr<plataforma::ParejaDeFlujos> pareja = std::make_shared<plataforma::ParejaDeFlujos>();
};

// One capture source of a recording: the system audio (a record stream on the default output's
// monitor) or the microphone (the default input, opened only while recording or testing). Both
// behave alike: every buffer goes into the track's Entrada, the source follows the default
// device and a server that goes away, remounting 300 ms after the last change it hears of,
// retries through its Remontador while mounting fails, and is remounted by its Vigilante when
// buffers stop arriving. The Entrada and its timeline survive every remount.
//
// Lock order: the source's lock, then the Remontador's or the Vigilante's, never the reverse.
class FuentePulso : public std::enable_shared_from_this<FuentePulso> {
public:
    using AlEntrada = std::function<void(std::shared_ptr<Entrada>)>;
    using AlAviso = std::function<void(const AvisoFuente&)>;

    static constexpr double esperaRevision = 0.3;
    static constexpr double cadaVigilancia = 2.0;
    // Long enough for a server that holds a stream's last half second back (PipeWire, busy),
    // short enough that a stop never waits long on a source gone quiet.
    static constexpr std::chrono::milliseconds esperaVaciado{1000};

    // `origenNs`: CLOCK_MONOTONIC of the recording's frame 0. `alEntrada` is called with the
    // source's lock held, on the thread that mounts; `alAviso` from the remount loop, without
    // it. `programar` schedules the remount loop's retries. `comun`: the same for both sources
    // of a recording.
    static std::shared_ptr<FuentePulso> crear(plataforma::OrigenCaptura origen, std::int64_t origenNs,
                                              AlEntrada alEntrada, AlAviso alAviso,
                                              Temporizador::Programar programar = &Temporizador::programar,
                                              LineaComun comun = {});
    ~FuentePulso();
    FuentePulso(const FuentePulso&) = delete;
    FuentePulso& operator=(const FuentePulso&) = delete;

    // First mount; blocks until the stream delivers or fails (FalloCaptura). A start that ends
    // after parar() undoes itself.
    void arrancar();
    // After a failed arrancar(): the source is started and keeps trying to mount on its own.
    void seguirIntentando();
    // Remount now, whatever the device (the other track is heard but this one is silent).
    void forzarRemonte();
    // Stops for good; no start or remount happens afterwards. With `hastaNs` (a stop's moment
    // on the host clock), the audio the server still holds for that moment is handed on
    // first, within `esperaVaciado`.
    void parar(std::optional<std::int64_t> hastaNs = std::nullopt);

    plataforma::OrigenCaptura origen() const { return origen_; }
    // Frames the sound server dropped before we could read them, over every mount.
    std::uint64_t framesPerdidos() const { return captura_->perdidos(); }
    bool montada() const { return enMarcha_.load() && captura_->montada(); }

private:
    FuentePulso(plataforma::OrigenCaptura origen, std::int64_t origenNs, AlEntrada alEntrada, AlAviso alAviso,
                std::shared_ptr<AdelantoComun> adelanto);
    void montar();               // with lock_ held; throws FalloCaptura
    void montarDeNuevo();        // the Remontador's attempt
    void empezarVigilancia();    // with lock_ held
    void pedirRevision(bool forzar);
    void revisar();
    void ronda();
    FalloCaptura comoFallo(const plataforma::ErrorPulso& error) const;

    const plataforma::OrigenCaptura origen_;
    const std::int64_t origenNs_;
    const AlEntrada alEntrada_;
    const AlAviso alAviso_;
    const std::shared_ptr<AdelantoComun> adelanto_;
    std::unique_ptr<plataforma::CapturaPulso> captura_;
    std::shared_ptr<Remontador> remontador_;
    std::shared_ptr<Vigilante> vigilante_;

    std::mutex lock_;  // guards the mount: captura_'s calls and the fields up to fallando_
    std::shared_ptr<Entrada> entrada_;
    bool anunciada_ = false;            // alEntrada has had entrada_ (after the first mount)
    std::optional<QString> intentado_;  // the device of the last remount attempt
    bool fallando_ = false;             // the last attempt failed: the retry loop is at work
    std::atomic<bool> enMarcha_{false};
    std::atomic<bool> cancelado_{false};
    std::atomic<bool> revisionPendiente_{false};
    std::atomic<bool> forzarPendiente_{false};
};

}  // namespace corro
