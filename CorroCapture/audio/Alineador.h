#pragma once

#include <cstdint>
#include <variant>

namespace corro {

// Places the buffers of one source on a timeline shared by both tracks of a recording: frame 0
// lies at `origen` on the host clock. A buffer that comes later than the timeline has reached is
// preceded by silence, one that overlaps frames already placed is trimmed; drift within the
// tolerance is left alone, so it can never accumulate beyond it. The first buffer of a stream
// (the recording's first, or a remount's) goes exactly where it belongs: both tracks then start
// from the same origin, and a remount does not leave the track off by up to the tolerance.
class Alineador {
public:
    struct Nada {
        bool operator==(const Nada&) const = default;
    };
    struct Relleno {  // insert this many frames of silence before the buffer
        std::int64_t frames;
        bool operator==(const Relleno&) const = default;
    };
    struct Recorte {  // drop this many frames from the start of the buffer
        std::int64_t frames;
        bool operator==(const Recorte&) const = default;
    };
    using Ajuste = std::variant<Nada, Relleno, Recorte>;

    Alineador(double origen, double frecuencia, double tolerancia);

    // `hora`: host time in seconds of the buffer's first frame.
    Ajuste colocar(double hora, std::int64_t frames);
    std::int64_t esperado(double hora) const;
    // The next buffer opens a new stream of the same source.
    void nuevoFlujo() { exacto_ = true; }
    double segundos() const { return static_cast<double>(colocados_) / frecuencia_; }
    // Rescales the counters to a new rate; the timeline position in seconds survives.
    void cambiar(double frecuencia);

    double origen() const { return origen_; }
    double frecuencia() const { return frecuencia_; }
    double tolerancia() const { return tolerancia_; }
    std::int64_t colocados() const { return colocados_; }
    std::int64_t rellenoTotal() const { return rellenoTotal_; }
    std::int64_t recorteTotal() const { return recorteTotal_; }

private:
    double origen_;
    double frecuencia_;
    double tolerancia_;
    std::int64_t colocados_ = 0;
    std::int64_t rellenoTotal_ = 0;
    std::int64_t recorteTotal_ = 0;
    bool exacto_ = true;  // until part of a stream's first buffer is placed
};

}  // namespace corro
