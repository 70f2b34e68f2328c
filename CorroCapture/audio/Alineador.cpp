#include "CorroCapture/audio/Alineador.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corro {

namespace {

std::int64_t redondear(double x) { return static_cast<std::int64_t>(std::round(x)); }  // half away from zero

void exigirFrecuencia(double frecuencia) {
    if (!(frecuencia > 0)) throw std::invalid_argument("Alineador: the rate must be positive");
}

}  // namespace

Alineador::Alineador(double origen, double frecuencia, double tolerancia)
    : origen_(origen), frecuencia_(frecuencia), tolerancia_(tolerancia) {
    exigirFrecuencia(frecuencia);
}

std::int64_t Alineador::esperado(double hora) const { return redondear((hora - origen_) * frecuencia_); }

Alineador::Ajuste Alineador::colocar(double hora, std::int64_t frames) {
    const auto tol = static_cast<std::int64_t>(tolerancia_ * frecuencia_);
    const std::int64_t d = esperado(hora) - colocados_;
    // A stream's first buffer: the tolerance would leave the track off by up to itself for good,
    // and the other track as far off the other way. Exactly where it belongs costs nothing here.
    const bool exacto = exacto_;
    exacto_ = false;
    if (d > tol || (exacto && d > 0)) {
        rellenoTotal_ += d;
        colocados_ += d + frames;
        return Relleno{d};
    }
    if (d < -tol || (exacto && d < 0)) {
        const std::int64_t n = std::min(frames, -d);
        recorteTotal_ += n;
        colocados_ += frames - n;
        // Wholly before its place: the stream's next buffer is the first one placed.
        exacto_ = exacto && n == frames;
        return Recorte{n};
    }
    colocados_ += frames;
    return Nada{};
}

void Alineador::cambiar(double frecuencia) {
    exigirFrecuencia(frecuencia);
    const double r = frecuencia / frecuencia_;
    colocados_ = redondear(r * static_cast<double>(colocados_));
    rellenoTotal_ = redondear(r * static_cast<double>(rellenoTotal_));
    recorteTotal_ = redondear(r * static_cast<double>(recorteTotal_));
    frecuencia_ = frecuencia;
}

}  // namespace corro
