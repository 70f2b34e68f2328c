#pragma once

#include "Plataforma/Audio/DispositivosPulso.h"
#include "Plataforma/Audio/HiloAvisos.h"
#include "Plataforma/Audio/ParejaDeFlujos.h"
#include "Plataforma/Audio/RetencionDeArranque.h"
#include "Plataforma/Audio/SelloDeBloques.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct pa_stream;

namespace plataforma {

class ConexionPulso;

// One record stream on the sound server, 16000 Hz stereo Float32, for the system audio or the
// microphone (see OrigenCaptura). It is the mount of a capture source: `montar` opens it on the
// device the server names now, `desmontar` closes it; the source decides when to remount, told
// by `AlCambio`. A dead server or a failed connection is noticed and reported, never retried
// here: the next `montar` builds a new connection.
//
// The owner serialises montar, desmontar, dispositivo and dispositivoPorDefecto; montada and
// the counters may be read from any thread.
//
// A capture source maps onto it as follows: its mount is `montar` with a block function that
// hands each buffer to the track's Entrada (`canales` interleaved, `frecuencia`, first-frame
// time in ns), whose mix makes it mono; its
// unmount is `desmontar`; its device listeners are `AlCambio` (debounce there, then compare
// `dispositivoPorDefecto()` with `dispositivo()`); a `perdida` or `montada()` false is a dead
// device; an ErrorPulso of type sinDispositivo is a missing device, sinAcceso a refused
// permission, any other a failed step whose descripcion() is the failure's text. The rate is
// always `frecuencia`: the server converts, so the Entrada never changes across remounts.
class CapturaPulso {
public:
    static constexpr int frecuencia = 16000;
    static constexpr int canales = 2;
    // The length of the buffers the stream asks the server for (see CapturaPulso.cpp for why).
    static constexpr std::chrono::microseconds fragmento{40'000};

    // On the loop's real-time path: the samples of one buffer (`canales` interleaved), its
    // frame count, and the CLOCK_MONOTONIC time of its first frame (relojAudioNs), estimated
    // along the stream's frames (SelloDeBloques). Buffers whose place is still undecided (a
    // starting stream's first ones, a lateness under judgement) come once it is decided. It
    // must not allocate, lock or log.
    using AlBloque = std::function<void(const float* muestras, std::size_t frames, std::int64_t horaNs)>;

    enum class Cambio {
        dispositivos,  // the default devices or the device list changed: time to compare
        perdida,       // the stream or the connection died (device removed, server gone)
    };
    // On a thread of the capture's own with no lock held; it must not destroy the capture.
    using AlCambio = std::function<void(Cambio)>;

    // As long as the stall watchdog lets a silent stream be: a server that answers again within
    // it gets its recording, and one that does not ends the start with its own failure (a
    // time-out of the sound server), well within the recorder's 10-second start limit, which
    // would otherwise end it as a missing permission. Both sources talk to the same server, so
    // the recording does not go on without it.
    static constexpr std::chrono::milliseconds limitePorDefecto = std::chrono::seconds(5);

    // `limite` bounds every wait on the server (connecting, each question, opening the stream).
    // `pareja`, shared by the two captures of a recording (one per origin), lets each stream's
    // timeline hear from the other (see SelloDeBloques).
    CapturaPulso(OrigenCaptura origen, AlCambio alCambio, std::chrono::milliseconds limite = limitePorDefecto,
                 std::shared_ptr<ParejaDeFlujos> pareja = nullptr);
    ~CapturaPulso();
    CapturaPulso(const CapturaPulso&) = delete;
    CapturaPulso& operator=(const CapturaPulso&) = delete;

    // Closes any open stream, then opens one on the current default device and returns once it
    // delivers (or throws ErrorPulso). `alBloque` receives every buffer until the next
    // desmontar; it is kept by the capture meanwhile.
    void montar(AlBloque alBloque);
    void desmontar();
    // Waits, at most `espera`, until the open stream has handed on its frames up to the host
    // time `horaNs` (what the server still holds for that moment), and hands on what it keeps
    // undecided. For a stop: every track then holds its audio up to the stop.
    void vaciarHasta(std::int64_t horaNs, std::chrono::milliseconds espera);

    // A stream is open and neither it nor the connection has died since.
    bool montada() const { return viva_.load(std::memory_order_acquire); }
    // The source the open stream records from, and the server it runs on; none when nothing is open.
    std::optional<QString> dispositivo() const { return dispositivo_; }
    std::optional<ServidorSonido> servidor() const { return servidor_; }
    // The source `montar` would choose now; none when the server cannot say or has none.
    std::optional<QString> dispositivoPorDefecto();

    // Buffers and frames delivered to AlBloque, and frames the server reported lost (holes).
    std::uint64_t bloques() const { return bloques_.load(std::memory_order_relaxed); }
    std::uint64_t frames() const { return frames_.load(std::memory_order_relaxed); }
    std::uint64_t perdidos() const { return perdidos_.load(std::memory_order_relaxed); }

private:
    void asegurarConexion();
    // The source to record from now (see DispositivosPulso::fuente); throws ErrorPulso.
    QString fuenteActual();
    void cerrarFlujo();
    // Hands the kept buffers of a starting stream on, stamped as the timeline now places them.
    void soltarRetenidos();
    static void alLeer(pa_stream* flujo, std::size_t bytes, void* datos);
    static void alEstadoFlujo(pa_stream* flujo, void* datos);
    static void alCambiarFuente(pa_stream* flujo, void* datos);

    OrigenCaptura origen_;
    std::chrono::milliseconds limite_;
    HiloAvisos avisos_;  // outlives the connection, whose callbacks raise notices
    std::unique_ptr<ConexionPulso> conexion_;
    pa_stream* flujo_ = nullptr;
    AlBloque alBloque_;
    std::shared_ptr<ParejaDeFlujos> pareja_;
    SelloDeBloques sello_{frecuencia};  // these two touched only on the loop's thread, or with its lock
    RetencionDeArranque retencion_{0, canales};  // sized for the server at each mount
    std::optional<QString> dispositivo_;
    std::optional<ServidorSonido> servidor_;
    std::atomic<bool> viva_{false};
    std::atomic<bool> vaciando_{false};  // vaciarHasta waits: each buffer wakes it
    std::atomic<std::uint64_t> bloques_{0};
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<std::uint64_t> perdidos_{0};
};

}  // namespace plataforma
