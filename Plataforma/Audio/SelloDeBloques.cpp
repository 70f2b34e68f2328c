#include "Plataforma/Audio/SelloDeBloques.h"

#include <algorithm>

namespace plataforma {

std::int64_t SelloDeBloques::duracionNs(std::uint64_t frames) const noexcept {
    return static_cast<std::int64_t>(frames * 1'000'000'000 / static_cast<std::uint64_t>(frecuencia_));
}

void SelloDeBloques::reiniciar() noexcept {
    anclado_ = false;
    contados_ = 0;
    retraso_ = 0;
}

void SelloDeBloques::seguirRetraso(std::int64_t llegadaNs, std::int64_t medido, std::int64_t duracion) noexcept {
    const std::int64_t peso = std::min<std::int64_t>(duracion, 1'000'000'000);
    const bool asentando = llegadaNs - primeraLlegada_ < asentamientoNs;
    retraso_ += (medido - retraso_) * peso / (medido < retraso_ && asentando ? bajadaRetrasoNs : subidaRetrasoNs);
}

std::int64_t SelloDeBloques::sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs,
                                    std::size_t frames) noexcept {
    const std::int64_t duracion = duracionNs(frames);
    // The latest time frame 0 can have been captured, as this buffer's arrival tells.
    const std::int64_t cota = llegadaNs - duracionNs(contados_ + frames);
    bool enHora = true;
    if (!anclado_) {
        anclado_ = true;
        linea_ = cota;
        primeraLlegada_ = llegadaNs;
    } else if (cota <= linea_) {
        // Earlier than the line allows: the line was late (a first delivery held back, a
        // device clock faster than ours), and the times follow.
        linea_ = cota;
    } else if (cota - linea_ > umbralNs) {
        // Late: held back. The line stays put, and the frames count on from where they were.
        enHora = false;
    } else {
        const std::int64_t pausa = std::clamp<std::int64_t>(llegadaNs - ultimaLlegada_, 0, pausaMaximaNs);
        linea_ = std::min(cota, linea_ + pausa * subidaPorSegundoNs / 1'000'000'000);
    }
    ultimaLlegada_ = llegadaNs;

    // How long before the line the first frame was captured. A report below the buffer's own
    // length (a monitor, which gets its frames as they are rendered, before they play;
    // pipewire-pulse's reports at times) would put frames after their arrival: it says only
    // that there is no delay beyond the line.
    if (latenciaNs && enHora) seguirRetraso(llegadaNs, std::clamp<std::int64_t>(*latenciaNs - duracion, 0, retrasoMaximoNs), duracion);
    const std::int64_t sello = hora(contados_);
    contados_ += frames;
    return sello;
}

}  // namespace plataforma
