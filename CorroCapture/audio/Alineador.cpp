#include "CorroCapture/audio/Alineador.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace corro {

namespace {

std::int64_t redondear(double x) { return static_cast<std::int64_t>(std::round(x)); }  // half away from zero

void exigirFrecuencia(double frecuencia) {
    if (!(frecuencia > 0)) throw std::invalid_argument("Alineador: the rate must be positive");
}

}  // namespace

Alineador::Alineador(double origen, double frecuencia, double tolerancia, std::shared_ptr<AdelantoComun> comun)
    : origen_(origen),
      frecuencia_(frecuencia),
      tolerancia_(tolerancia),
      comun_(comun ? std::move(comun) : std::make_shared<AdelantoComun>(0)) {
    exigirFrecuencia(frecuencia);
}

std::int64_t Alineador::esperado(double hora) const {
    const double adelanto = static_cast<double>(comun_->load(std::memory_order_acquire)) / 1e9;
    return redondear((hora - origen_ + adelanto) * frecuencia_);
}

Alineador::Ajuste Alineador::colocar(double hora, std::int64_t frames) {
    const auto tol = static_cast<std::int64_t>(tolerancia_ * frecuencia_);
    const std::int64_t d = esperado(hora) - colocados_;
    // A stream's first buffer: the tolerance would leave the track off by up to itself for good,
    // and the other track as far off the other way. Exactly where it belongs costs nothing here.
    const bool exacto = exacto_;
    exacto_ = false;
    // The other track moved the timeline on since this one's last buffer: what this track now
    // lags is that move, owed in full (the tolerance would leave it, the tracks apart by it).
    const std::int64_t movido = comun_->load(std::memory_order_acquire);
    const bool siguiendo = std::exchange(visto_, movido) != movido;
    if (d > tol || ((exacto || siguiendo) && d > 0)) {
        rellenoTotal_ += d;
        colocados_ += d + frames;
        return Relleno{d};
    }
    if (d < -tol || (exacto && d < 0)) {
        // The timeline moves on to where this buffer's frames go on from the track's end. Both
        // tracks may push at once: each asks for at least its own move, never less than another's.
        const auto hasta = static_cast<std::int64_t>(std::llround(
            (static_cast<double>(colocados_) / frecuencia_ - (hora - origen_)) * 1e9));
        std::int64_t actual = comun_->load(std::memory_order_acquire);
        while (actual < hasta && !comun_->compare_exchange_weak(actual, hasta, std::memory_order_acq_rel)) {
        }
        visto_ = std::max(actual, hasta);
        adelantoTotal_ += -d;
        colocados_ += frames;
        return Adelanto{-d};
    }
    colocados_ += frames;
    return Nada{};
}

void Alineador::cambiar(double frecuencia) {
    exigirFrecuencia(frecuencia);
    const double r = frecuencia / frecuencia_;
    colocados_ = redondear(r * static_cast<double>(colocados_));
    rellenoTotal_ = redondear(r * static_cast<double>(rellenoTotal_));
    adelantoTotal_ = redondear(r * static_cast<double>(adelantoTotal_));
    frecuencia_ = frecuencia;
}

}  // namespace corro
