#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace corro {

// Reads what a chunk file holds by walking its ADTS frame headers. libavformat only estimates
// an ADTS duration from the bit rate; counting frames is exact. A frame cut short by a crash is
// not counted; the walk stops at the first bytes that are not a frame header.
class LectorAdts {
public:
    struct Contenido {
        int frecuencia = 0;           // samples per second of the first frame
        int canales = 0;              // channel configuration of the first frame
        std::int64_t cuadros = 0;     // complete ADTS frames
        std::int64_t muestras = 0;    // samples those frames decode to, priming included
        // Seconds of the audio that was fed to the encoder: the first 1024 samples of every file
        // are the encoder's priming, which ADTS has no field to declare.
        double segundos() const;
    };

    static constexpr std::int64_t muestrasPorBloque = 1024;

    // Nothing when the file cannot be read or does not begin with an ADTS frame header.
    static std::optional<Contenido> leer(const QString& ruta);
};

}  // namespace corro
