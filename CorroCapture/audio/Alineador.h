#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <variant>

namespace corro {

// How far the timeline shared by the tracks of a recording has been moved on, in ns. A track
// whose audio comes ahead of where the timeline puts it moves the timeline on rather than lose
// that audio; every other track then lies behind and gets silence. It only ever grows.
using AdelantoComun = std::atomic<std::int64_t>;

// Places the buffers of one source on a timeline shared by both tracks of a recording: frame 0
// lies at `origen` on the host clock, moved on by the shared adelanto. A buffer that comes later
// than the timeline has reached is preceded by silence; one that overlaps frames already placed
// keeps all its frames and moves the shared timeline on by the overlap, so no captured frame is
// ever cut and the other track, now behind, gets silence. Drift within the tolerance is left
// alone, so it can never accumulate beyond it; a move of the shared timeline is not drift, and
// the track behind gets exactly its silence, however small, so the tracks keep their distance
// across it. The first buffer of a stream (the recording's
// first, or a remount's) goes exactly where it belongs: both tracks then start from the same
// origin, and a remount does not leave the track off by up to the tolerance.
class Alineador {
public:
    struct Nada {
        bool operator==(const Nada&) const = default;
    };
    struct Relleno {  // insert this many frames of silence before the buffer
        std::int64_t frames;
        bool operator==(const Relleno&) const = default;
    };
    struct Adelanto {  // the buffer lay this many frames ahead: the shared timeline moved on
        std::int64_t frames;
        bool operator==(const Adelanto&) const = default;
    };
    using Ajuste = std::variant<Nada, Relleno, Adelanto>;

    // Without `comun`, the timeline is this track's alone.
    Alineador(double origen, double frecuencia, double tolerancia, std::shared_ptr<AdelantoComun> comun = nullptr);

    // `hora`: host time in seconds of the buffer's first frame.
    Ajuste colocar(double hora, std::int64_t frames);
    // The frame of the track that `hora` falls on, the shared timeline's moves included.
    std::int64_t esperado(double hora) const;
    // The next buffer opens a new stream of the same source.
    void nuevoFlujo() { exacto_ = true; }
    double segundos() const { return static_cast<double>(colocados_) / frecuencia_; }
    // Rescales the counters to a new rate; the timeline position in seconds survives.
    void cambiar(double frecuencia);

    double origen() const { return origen_; }
    double frecuencia() const { return frecuencia_; }
    double tolerancia() const { return tolerancia_; }
    const std::shared_ptr<AdelantoComun>& comun() const { return comun_; }
    std::int64_t colocados() const { return colocados_; }
    std::int64_t rellenoTotal() const { return rellenoTotal_; }
    std::int64_t adelantoTotal() const { return adelantoTotal_; }

private:
    double origen_;
    double frecuencia_;
    double tolerancia_;
    std::shared_ptr<AdelantoComun> comun_;
    std::int64_t colocados_ = 0;
    std::int64_t rellenoTotal_ = 0;
    std::int64_t adelantoTotal_ = 0;
    bool exacto_ = true;  // until part of a stream's first buffer is placed
    std::int64_t visto_ = 0;  // the shared move this track has already followed, in ns
};

}  // namespace corro
