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
    informeEnHora_ = 0;
    porConfirmar_ = 0;
    caidaInicial_ = 0;
}

void SelloDeBloques::seguirTardanza(std::int64_t llegadaNs, std::int64_t cota, std::int64_t informe) noexcept {
    // The lateness the server's own reports do not account for: data it holds back shows in
    // them, frames that never existed do not.
    const std::int64_t tarde = cota - linea_ - std::max<std::int64_t>(informe - informeEnHora_, 0);
    if (tardeDesde_ < 0) {
        tardeDesde_ = llegadaNs;
        tardeMinima_ = tarde;
        return;
    }
    tardeMinima_ = std::min(tardeMinima_, tarde);
    if (llegadaNs - tardeDesde_ < persistenciaNs) return;
    // Late all along for long enough, and by more than a delivery is ever held back: frames that
    // never came. Anything less is only late: the frames count on from where they were, and the
    // next stretch of `persistenciaNs` is judged afresh (a stall may come in the middle of a
    // long late delivery).
    if (tardeMinima_ >= huecoNs) {
        linea_ += tardeMinima_;
        tardeDesde_ = -1;
    } else {
        tardeDesde_ = llegadaNs;
        tardeMinima_ = tarde;
    }
}

std::int64_t SelloDeBloques::sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs,
                                    std::size_t frames) noexcept {
    const std::int64_t duracion = duracionNs(frames);
    // The latest time frame 0 can have been captured, as this buffer's arrival tells.
    const std::int64_t cota = llegadaNs - duracionNs(contados_ + frames);
    // The reported age of this buffer's first frame beyond its own length; without a report,
    // as on time as the last one.
    const std::int64_t informe = latenciaNs ? *latenciaNs - duracion : informeEnHora_;
    if (!anclado_) {
        anclado_ = true;
        linea_ = cota;
        primeraLlegada_ = llegadaNs;
        tardeDesde_ = -1;
        informeEnHora_ = informe;
        // A starting stream may hand over its first buffer late, with the next ones right
        // behind it, and its report then says by how much. The report alone proves nothing (a
        // PulseAudio monitor's first reports can run hundreds of milliseconds high while its
        // buffers come evenly): only the line falling to the next arrivals confirms it.
        porConfirmar_ = std::clamp<std::int64_t>(informe, 0, retrasoMaximoNs);
        caidaInicial_ = 0;
    } else if (cota <= linea_) {
        // Earlier than the line allows: the line was late (a delayed first buffer, a device
        // clock faster than ours). While the stream settles, the fall that its first report
        // foretold leaves the times where they were: the track keeps the place its first
        // buffer took rather than lose a buffer's worth of audio to the writer's alignment.
        // Any other fall is the device's clock, which the times follow.
        if (llegadaNs - primeraLlegada_ < asentamientoNs) caidaInicial_ += linea_ - cota;
        linea_ = cota;
        tardeDesde_ = -1;
        informeEnHora_ = informe;
    } else if (cota - linea_ > umbralNs) {
        // Late: held back, or frames missing. The line stays put until the run tells which.
        seguirTardanza(llegadaNs, cota, informe);
    } else {
        const std::int64_t pausa = std::clamp<std::int64_t>(llegadaNs - ultimaLlegada_, 0, pausaMaximaNs);
        linea_ = std::min(cota, linea_ + pausa * subidaPorSegundoNs / 1'000'000'000);
        tardeDesde_ = -1;
        informeEnHora_ = informe;
    }
    ultimaLlegada_ = llegadaNs;

    if (latenciaNs) {
        // How long before the line the first frame was captured. A report below the buffer's
        // own length (a monitor, which gets its frames as they are rendered, before they play;
        // pipewire-pulse's reports at times) would put frames after their arrival: it says only
        // that there is no delay beyond the line.
        const std::int64_t medido = std::clamp<std::int64_t>(*latenciaNs - duracion, 0, retrasoMaximoNs);
        const std::int64_t peso = std::min<std::int64_t>(duracion, 1'000'000'000);
        const bool asentando = llegadaNs - primeraLlegada_ < asentamientoNs;
        retraso_ += (medido - retraso_) * peso / (medido < retraso_ && asentando ? bajadaRetrasoNs : subidaRetrasoNs);
    }
    // The part of the settling fall that the first report claimed, beyond the arrivals' jitter
    // (a fall within it moves the times little and is followed).
    const std::int64_t desvio = std::clamp<std::int64_t>(caidaInicial_ - umbralNs, 0, porConfirmar_);
    const std::int64_t sello = linea_ + desvio + duracionNs(contados_) - retraso_;
    contados_ += frames;
    return sello;
}

}  // namespace plataforma
