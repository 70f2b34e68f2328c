#pragma once

#include "CorroCapture/audio/Alineador.h"
#include "CorroCapture/audio/AudioRingBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace corro {

// The hand-over of one capture source to the writer. The source's real-time thread calls
// `recibir*` with every buffer, stamped with the CLOCK_MONOTONIC time of its first frame; the
// buffer is placed on the recording's timeline, mixed down to one channel and written into the
// ring, without a lock, an allocation or a system call. The counters are read by other threads.
class Entrada {
public:
    enum class Mezcla {
        media,    // average of all channels (system audio)
        primero,  // first channel only (microphone)
    };

    // What the source heard (mixed down) since the writer last asked: the level meter's food.
    struct Escucha {
        std::int64_t muestras = 0;
        double sumaCuadrados = 0;
        double maximo = 0;  // the largest absolute sample; may repeat one from the ask before
    };

    // A source that kept buffers back while their times were undecided hands them over only as
    // fast as `cabe` says there is room, so the ring need not hold a whole held-back stretch.
    static constexpr double segundosAnillo = 10.0;
    static constexpr double tolerancia = 0.05;
    static constexpr std::int64_t tamanoTrabajo = 8192;
    static constexpr double segundosRellenoMaximo = 5.0;  // silence written at once on the real-time thread

    // `origenNs`: CLOCK_MONOTONIC nanoseconds of frame 0, shared by both tracks of a recording.
    Entrada(std::int64_t origenNs, double frecuencia, Mezcla mezcla);
    Entrada(const Entrada&) = delete;
    Entrada& operator=(const Entrada&) = delete;

    // The input after a remount at another rate: same timeline, converted to the new rate, a new
    // ring and fresh counters. The old source must no longer call `previa`.
    static std::shared_ptr<Entrada> continuando(const Entrada& previa, double frecuencia);

    // Producer side (one real-time thread). `horaNs`: CLOCK_MONOTONIC nanoseconds of the first frame.
    void recibirEntrelazado(const float* entrelazado, int numeroCanales, std::int64_t frames, std::int64_t horaNs);
    void recibirCanales(const float* const* canales, int numeroCanales, std::int64_t frames, std::int64_t horaNs);
    // Producer side. What the source hears, as it arrives: by default every `recibir*` hears
    // its buffer; a source that keeps buffers back until their times are decided calls
    // `oirAparte()` once before it starts, and then `oir` with every buffer the moment it gets
    // it, so that the meter follows the sound and not the placing.
    void oirAparte() { oirAparte_.store(true, std::memory_order_relaxed); }
    void oir(const float* entrelazado, int numeroCanales, std::int64_t frames);
    // Producer side: whether a buffer of `frames` whose first frame lies at `horaNs` (and the
    // silence its place may need before it) fits into the ring without overwriting frames the
    // writer has not read yet. Audio kept back is handed over no faster than this says.
    bool cabe(std::int64_t frames, std::int64_t horaNs) const;
    // Producer side, before the first buffer of a new stream of the same source (a remount):
    // that buffer goes exactly where its time puts it.
    void nuevoFlujo() { alineador_.nuevoFlujo(); }

    // Consumer side (the writer): the frames of the ring it has taken so far, and what was
    // heard since it last asked.
    void leido(std::int64_t posicion) { leido_.store(posicion, std::memory_order_release); }
    Escucha escuchado();

    const AudioRingBuffer& anillo() const { return anillo_; }
    Mezcla mezcla() const { return mezcla_; }
    // Only the producer touches the aligner; read it when the producer is known to be idle.
    const Alineador& alineador() const { return alineador_; }

    std::int64_t bloques() const { return bloques_.load(std::memory_order_relaxed); }
    bool algoNoCero() const { return algoNoCero_.load(std::memory_order_relaxed); }
    std::int64_t rellenados() const { return rellenados_.load(std::memory_order_relaxed); }
    std::int64_t recortados() const { return recortados_.load(std::memory_order_relaxed); }
    // Gap frames beyond the per-buffer limit, left for the writer to write as silence.
    std::int64_t sinColocar() const { return sinColocar_.load(std::memory_order_relaxed); }

private:
    Entrada(const Alineador& alineador, Mezcla mezcla);
    template <typename Muestra>
    void oirBloque(int numeroCanales, std::int64_t frames, Muestra muestra);
    template <typename Muestra>
    void recibir(int numeroCanales, std::int64_t frames, std::int64_t horaNs, Muestra muestra);
    std::int64_t ajustar(std::int64_t horaNs, std::int64_t frames);

    AudioRingBuffer anillo_;
    const Mezcla mezcla_;
    Alineador alineador_;
    std::unique_ptr<float[]> trabajo_;
    std::unique_ptr<float[]> ceros_;
    std::atomic<std::int64_t> bloques_{0};
    std::atomic<bool> algoNoCero_{false};
    std::atomic<std::int64_t> rellenados_{0};
    std::atomic<std::int64_t> recortados_{0};
    std::atomic<std::int64_t> sinColocar_{0};
    std::atomic<std::int64_t> leido_{0};
    std::atomic<bool> oirAparte_{false};
    // What was heard, published by the producer under a sequence number (odd while it writes):
    // running totals the writer takes differences of, and the largest sample of the current
    // and the previous ask (`pedido_`, set by the writer). Every value is an atomic, so a
    // reader that races the producer only retries.
    std::atomic<std::uint64_t> secuencia_{0};
    std::atomic<std::int64_t> oidas_{0};
    std::atomic<double> sumaOida_{0};
    std::atomic<double> maximoActual_{0};
    std::atomic<double> maximoAnterior_{0};
    std::atomic<std::uint64_t> pedido_{0};
    std::uint64_t ventana_ = 0;               // the producer's: the ask its current maximum belongs to
    std::int64_t oidasTomadas_ = 0;           // the writer's: totals at its last ask
    double sumaTomada_ = 0;
};

}  // namespace corro
