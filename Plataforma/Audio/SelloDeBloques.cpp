#include "Plataforma/Audio/SelloDeBloques.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace plataforma {

std::int64_t SelloDeBloques::duracionNs(std::uint64_t frames) const noexcept {
    return static_cast<std::int64_t>(frames * 1'000'000'000 / static_cast<std::uint64_t>(frecuencia_));
}

void SelloDeBloques::reiniciar(ServidorSonido servidor) noexcept {
    servidor_ = servidor;
    anclado_ = false;
    asentado_ = false;
    juzgando_ = false;
    juzgandoPareja_ = false;
    regresando_ = false;
    reanclando_ = false;
    contados_ = 0;
    base_.reset();
    reciente_ = MinimoReciente{recienteNs};
    if (propio_) propio_->callar();
}

void SelloDeBloques::arrancando(std::int64_t llegadaNs, std::int64_t cota, std::int64_t pausa) noexcept {
    // A stall, or a line that falls by more than jitter (a backlog coming in), says the start
    // is not known yet: it is known after a calm stretch, however long the first buffers took.
    if (pausa > paradaNs || linea_ - cota > umbralNs) calmaDesde_ = llegadaNs;
    linea_ = std::min(linea_, cota);
    if (llegadaNs - calmaDesde_ >= arranqueNs) {
        asentado_ = true;
        // After the server's word that the source produced nothing, the line only moves on.
        if (std::exchange(reanclando_, false)) linea_ = std::max(linea_, lineaPrevia_);
    }
}

void SelloDeBloques::reanclar() noexcept {
    if (!anclado_ || !asentado_) return;
    // The frames that come next are placed anew, by their arrivals, like a new stream's.
    lineaPrevia_ = linea_;
    reanclando_ = true;
    anclado_ = false;
    asentado_ = false;
    juzgandoPareja_ = false;
    regresando_ = false;
}

void SelloDeBloques::MinimoReciente::anotar(std::int64_t t, std::int64_t v) noexcept {
    const std::int64_t transcurrido = t - desde;
    if (transcurrido < span) {
        actual = std::min(actual, v);
        return;
    }
    // A new span; the one before is the last, unless nothing came for a whole span.
    previo = transcurrido < 2 * span ? actual : v;
    actual = v;
    desde = t;
}

std::optional<std::int64_t> SelloDeBloques::MinimoReciente::valor(std::int64_t t) const noexcept {
    if (t - desde >= 2 * span) return std::nullopt;
    return std::min(previo, actual);
}

void SelloDeBloques::juzgar(std::int64_t llegadaNs, std::int64_t tarde, std::int64_t inexplicado, std::int64_t retenido) noexcept {
    if (!juzgando_) {
        juzgando_ = true;
        juzgandoDesde_ = llegadaNs;
        inexplicadoMinimo_ = inexplicado;
        tardeMinimo_ = tarde;
        retenidoMinimo_ = retenido;
        tardeHabitual_ = habitual(llegadaNs);
        return;
    }
    inexplicadoMinimo_ = std::min(inexplicadoMinimo_, inexplicado);
    tardeMinimo_ = std::min(tardeMinimo_, tarde);
    retenidoMinimo_ = std::min(retenidoMinimo_, retenido);
    if (tarde <= umbralNs || inexplicadoMinimo_ <= umbralNs) {
        // Caught up, or the reports now say it was held back: late, not lost.
        juzgando_ = false;
    } else if (llegadaNs - juzgandoDesde_ >= confirmacionNs) {
        // Delivering at its pace, later than anything accounts for, and no catch-up: those
        // frames never came. How many, the arrivals say: a source that comes back from a
        // dropout reports a longer latency for a while (PulseAudio's by about 90 ms), which
        // would leave part of the hole unfilled. Part of that lateness the stream may have had
        // before the frames went missing, held back for good (a sink whose latency grew): that
        // part is no loss as long as its reports still claim the hold.
        const std::int64_t perdida = std::max<std::int64_t>(tardeMinimo_ - std::min(tardeHabitual_, retenidoMinimo_), 0);
        linea_ += perdida;
        perdido_ += perdida;
        juzgando_ = false;
        subidaDesde_ = llegadaNs;
    }
}

std::int64_t SelloDeBloques::atrasoRespectoDelOtro(std::int64_t llegadaNs, std::int64_t tarde) const noexcept {
    // Both lines lie on their streams' earliest arrivals, so two streams that keep their pace
    // lag each other by no more than jitter. A stream alone, or one whose other stalled too,
    // lags nothing: a server running late.
    const std::optional<std::int64_t> otro = otro_ ? otro_->tarde(llegadaNs, paradaNs) : std::nullopt;
    return otro ? tarde - *otro : 0;
}

void SelloDeBloques::compararConOtro(std::int64_t llegadaNs, std::int64_t tarde) noexcept {
    const std::int64_t atraso = atrasoRespectoDelOtro(llegadaNs, tarde);
    if (!juzgandoPareja_) {
        if (atraso > umbralParejaNs) empezarJuicioDePareja(llegadaNs, atraso);
        return;
    }
    if (atraso <= umbralParejaNs) {
        // Caught up, or the other stream stalled or fell behind as well: a server running late.
        juzgandoPareja_ = false;
        return;
    }
    const bool segundaMitad = llegadaNs - juzgandoDesde_ >= confirmacionParejaNs / 2;
    std::int64_t& minimo = segundaMitad ? atrasoSegundo_ : atrasoPrimero_;
    minimo = std::min(minimo, atraso);
    if (llegadaNs - juzgandoDesde_ < confirmacionParejaNs) return;
    if (atrasoSegundo_ < atrasoPrimero_ - umbralParejaNs) {
        // Still catching up, slowly: a backlog, judged again from here.
        empezarJuicioDePareja(llegadaNs, atraso);
        return;
    }
    // The other kept its pace all along and this one neither caught up nor is catching up: its
    // source produced nothing for as long as it now lags.
    linea_ += atrasoSegundo_;
    perdido_ += atrasoSegundo_;
    juzgandoPareja_ = false;
}

void SelloDeBloques::empezarJuicioDePareja(std::int64_t llegadaNs, std::int64_t atraso) noexcept {
    juzgandoPareja_ = true;
    juzgandoDesde_ = llegadaNs;
    atrasoPrimero_ = atraso;
    atrasoSegundo_ = std::numeric_limits<std::int64_t>::max();
}

void SelloDeBloques::juzgarRegreso(std::int64_t llegadaNs, std::int64_t tarde) noexcept {
    const bool segundaMitad = llegadaNs - regresoDesde_ >= regresoNs / 2;
    std::int64_t& minimo = segundaMitad ? regresoSegundo_ : regresoPrimero_;
    minimo = std::min(minimo, tarde);
    if (tarde <= umbralNs) {
        // The backlog is in: it was held back.
        regresando_ = false;
        return;
    }
    if (llegadaNs - regresoDesde_ < regresoNs) return;
    regresando_ = false;
    // Coming in faster than real time, however slowly: a backlog still catching up. What it
    // may still lag for good is the other stream's to tell.
    if (regresoSegundo_ < regresoPrimero_ - alcanceMinimoNs) return;
    // At its normal pace, as late as when it came back: its source produced nothing for that
    // long. The frames since it came back, kept meanwhile, go after the silence.
    const std::int64_t perdida = std::min(regresoPrimero_, regresoSegundo_);
    linea_ += perdida;
    perdido_ += perdida;
    juzgandoPareja_ = false;
}

std::int64_t SelloDeBloques::sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs,
                                    std::size_t frames, std::size_t cola) noexcept {
    const std::int64_t duracion = duracionNs(frames);
    // The latest time frame 0 can have been captured, as this buffer's arrival tells.
    const std::int64_t cota = llegadaNs - duracionNs(contados_ + frames + cola);
    // How long after its last frame the buffer arrived, as the server reports it.
    std::optional<std::int64_t> espera;
    if (latenciaNs) espera = *latenciaNs - duracion;

    if (!anclado_) {
        anclado_ = true;
        linea_ = cota;
        ultimaLlegada_ = llegadaNs;
        calmaDesde_ = llegadaNs;
        subidaDesde_ = llegadaNs;
        base_ = espera;
    }
    const std::int64_t pausa = llegadaNs - ultimaLlegada_;
    ultimaLlegada_ = llegadaNs;
    // How much later than the line the buffer comes, and how much of that its report does not
    // account for as having been held back.
    const std::int64_t tarde = cota - linea_;
    const std::int64_t retenido = espera && base_ ? std::max<std::int64_t>(*espera - *base_, 0) : 0;
    const std::int64_t inexplicado = tarde - retenido;
    if (espera) base_ = base_ ? std::min(*base_, *espera) : *espera;

    if (!asentado_) {
        arrancando(llegadaNs, cota, pausa);
    } else if (servidor_ == ServidorSonido::pipewire) {
        // Lateness is no evidence here (see the class comment): only the other stream is.
        if (tarde < 0) linea_ = cota;
        if (!regresando_ && pausa > paradaNs && atrasoRespectoDelOtro(llegadaNs, tarde) > umbralParejaNs) {
            regresando_ = true;
            regresoDesde_ = llegadaNs;
            regresoPrimero_ = tarde;
            regresoSegundo_ = std::numeric_limits<std::int64_t>::max();
        } else if (regresando_) {
            juzgarRegreso(llegadaNs, std::max<std::int64_t>(tarde, 0));
        } else {
            compararConOtro(llegadaNs, std::max<std::int64_t>(tarde, 0));
        }
    } else if (tarde < 0) {
        // Earlier than the line allows: the line was late (a device clock faster than ours).
        linea_ = cota;
        juzgando_ = false;
        subidaDesde_ = llegadaNs;
        anotarHabitual(llegadaNs, 0);
    } else if (juzgando_ || inexplicado > umbralNs) {
        juzgar(llegadaNs, tarde, inexplicado, retenido);
    } else {
        anotarHabitual(llegadaNs, tarde);
        if (inexplicado > 0) {
            // A device clock slower than ours, or a small loss: followed, never past the
            // arrival. The rise is earned by the time since the line last rose, not since the
            // buffer before: a server that hands over several buffers at once gives those
            // behind the first no pause of their own, and the first's report, older, may
            // account for what the last's does not.
            const std::int64_t credito =
                std::clamp<std::int64_t>(llegadaNs - subidaDesde_, 0, pausaMaximaNs) * subidaPorSegundoNs / 1'000'000'000;
            linea_ += std::min(inexplicado, credito);
            subidaDesde_ = llegadaNs;
        }
    }
    if (propio_ && asentado_) {
        // Measured against the line as it now lies, once the stream is placed.
        reciente_.anotar(llegadaNs, std::max<std::int64_t>(cota - linea_, 0));
        propio_->anotar(*reciente_.valor(llegadaNs), llegadaNs);
    }
    const std::int64_t sello = hora(contados_);
    contados_ += frames;
    return sello;
}

}  // namespace plataforma
