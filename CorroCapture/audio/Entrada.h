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
// ring, without a lock, an allocation or a system call; every frame it is given goes into the
// ring. The counters are read by other threads.
class Entrada {
public:
    enum class Mezcla {
        media,    // average of all channels (system audio)
        primero,  // first channel only (microphone)
    };

    static constexpr double segundosAnillo = 10.0;
    static constexpr double tolerancia = 0.05;
    static constexpr std::int64_t tamanoTrabajo = 8192;
    static constexpr double segundosRellenoMaximo = 5.0;  // silence written at once on the real-time thread

    // `origenNs`: CLOCK_MONOTONIC nanoseconds of frame 0, shared by both tracks of a recording,
    // as is `comun`, how far their timeline has been moved on (none: this track's own).
    Entrada(std::int64_t origenNs, double frecuencia, Mezcla mezcla, std::shared_ptr<AdelantoComun> comun = nullptr);
    Entrada(const Entrada&) = delete;
    Entrada& operator=(const Entrada&) = delete;

    // The input after a remount at another rate: same timeline, converted to the new rate, a new
    // ring and fresh counters. The old source must no longer call `previa`.
    static std::shared_ptr<Entrada> continuando(const Entrada& previa, double frecuencia);

    // Producer side (one real-time thread). `horaNs`: CLOCK_MONOTONIC nanoseconds of the first frame.
    void recibirEntrelazado(const float* entrelazado, int numeroCanales, std::int64_t frames, std::int64_t horaNs);
    void recibirCanales(const float* const* canales, int numeroCanales, std::int64_t frames, std::int64_t horaNs);
    // Producer side, before the first buffer of a new stream of the same source (a remount):
    // that buffer goes exactly where its time puts it.
    void nuevoFlujo() { alineador_.nuevoFlujo(); }

    const AudioRingBuffer& anillo() const { return anillo_; }
    Mezcla mezcla() const { return mezcla_; }
    // Only the producer touches the aligner; read it when the producer is known to be idle.
    const Alineador& alineador() const { return alineador_; }

    std::int64_t bloques() const { return bloques_.load(std::memory_order_relaxed); }
    bool algoNoCero() const { return algoNoCero_.load(std::memory_order_relaxed); }
    std::int64_t rellenados() const { return rellenados_.load(std::memory_order_relaxed); }
    // Frames that came ahead of the shared timeline, which moved on by them.
    std::int64_t adelantados() const { return adelantados_.load(std::memory_order_relaxed); }
    // Gap frames beyond the per-buffer limit, left for the writer to write as silence.
    std::int64_t sinColocar() const { return sinColocar_.load(std::memory_order_relaxed); }

private:
    Entrada(const Alineador& alineador, Mezcla mezcla);
    template <typename Muestra>
    void recibir(int numeroCanales, std::int64_t frames, std::int64_t horaNs, Muestra muestra);
    void ajustar(std::int64_t horaNs, std::int64_t frames);

    AudioRingBuffer anillo_;
    const Mezcla mezcla_;
    Alineador alineador_;
    std::unique_ptr<float[]> trabajo_;
    std::unique_ptr<float[]> ceros_;
    std::atomic<std::int64_t> bloques_{0};
    std::atomic<bool> algoNoCero_{false};
    std::atomic<std::int64_t> rellenados_{0};
    std::atomic<std::int64_t> adelantados_{0};
    std::atomic<std::int64_t> sinColocar_{0};
};

}  // namespace corro
