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
    tardeDesde_ = -1;
}

std::int64_t SelloDeBloques::sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs,
                                    std::size_t frames) noexcept {
    const std::int64_t duracion = duracionNs(frames);
    // The latest time frame 0 can have been captured, as this buffer's arrival tells.
    const std::int64_t cota = llegadaNs - duracionNs(contados_ + frames);
    if (!anclado_) {
        anclado_ = true;
        linea_ = cota;
        tardeDesde_ = -1;
    } else if (cota <= linea_) {
        // Earlier than the line allows: the line was late (a delayed first buffer, a device
        // clock faster than ours).
        linea_ = cota;
        tardeDesde_ = -1;
    } else {
        const std::int64_t pausa = std::clamp<std::int64_t>(llegadaNs - ultimaLlegada_, 0, pausaMaximaNs);
        linea_ = std::min(cota, linea_ + pausa * subidaPorSegundoNs / 1'000'000'000);
        if (cota - linea_ <= umbralNs) {
            tardeDesde_ = -1;
        } else if (tardeDesde_ < 0) {
            tardeDesde_ = llegadaNs;
            tardeMinimo_ = cota;
        } else {
            tardeMinimo_ = std::min(tardeMinimo_, cota);
            // Late all along for long enough: frames that never came, not a late delivery
            // (a backlog comes at once and its last buffers are on time again).
            if (llegadaNs - tardeDesde_ >= persistenciaNs) {
                linea_ = tardeMinimo_;
                tardeDesde_ = -1;
            }
        }
    }
    ultimaLlegada_ = llegadaNs;

    if (latenciaNs) {
        // How long before the line the first frame was captured. A report below the buffer's
        // own length (a monitor, which gets its frames as they are rendered, before they play;
        // pipewire-pulse's reports at times) would put frames after their arrival: it says only
        // that there is no delay beyond the line.
        const std::int64_t medido = std::clamp<std::int64_t>(*latenciaNs - duracion, 0, retrasoMaximoNs);
        const std::int64_t peso = std::min<std::int64_t>(duracion, 1'000'000'000);
        retraso_ += (medido - retraso_) * peso / (medido < retraso_ ? bajadaRetrasoNs : subidaRetrasoNs);
    }
    const std::int64_t sello = linea_ + duracionNs(contados_) - retraso_;
    contados_ += frames;
    return sello;
}

}  // namespace plataforma
