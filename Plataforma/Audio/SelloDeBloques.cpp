#include "Plataforma/Audio/SelloDeBloques.h"

#include <algorithm>
#include <utility>

namespace plataforma {

std::int64_t SelloDeBloques::duracionNs(std::uint64_t frames) const noexcept {
    return static_cast<std::int64_t>(frames * 1'000'000'000 / static_cast<std::uint64_t>(frecuencia_));
}

void SelloDeBloques::reiniciar() noexcept {
    anclado_ = false;
    asentado_ = false;
    escalones_ = 0;
    subidas_ = 0;
    contados_ = 0;
    base_.reset();
    baseAnterior_.reset();
    baseActual_.reset();
}

void SelloDeBloques::arrancando(std::int64_t llegadaNs, std::int64_t cota, std::int64_t salto, std::int64_t inexplicado) noexcept {
    // A buffer far later than the one before (a stall: a backlog may follow, or frames never came), or
    // a line that has fallen by more than jitter since the calm began (a backlog coming in, or
    // swings that had not shown their earliest yet), says the start is not known yet: it is known
    // after a calm stretch, however long the first buffers took.
    const std::int64_t antes = linea_;
    linea_ = std::min(linea_, cota);
    inexplicado += antes - linea_;
    if (salto > paradaNs || lineaEnCalma_ - cota > umbralNs) {
        calmaDesde_ = llegadaNs;
        bloquesEnCalma_ = 0;
        lineaEnCalma_ = linea_;
        calmaFrame_ = contados_;
        calmaInexplicado_ = inexplicado;
        calmaTarde_ = cota - linea_;
    }
    calmaInexplicado_ = std::min(calmaInexplicado_, inexplicado);
    calmaTarde_ = std::min(calmaTarde_, cota - linea_);
    if (llegadaNs - calmaDesde_ < arranqueNs || ++bloquesEnCalma_ < bloquesDeArranque) return;
    asentado_ = true;
    // The calm came all later than the line, and nothing accounts for it: judged like any
    // lateness, from where the calm began.
    if (calmaInexplicado_ > umbralNs) escalon_[escalones_++] = {calmaFrame_, calmaDesde_, calmaInexplicado_, calmaTarde_};
}

void SelloDeBloques::informado(std::int64_t llegadaNs, std::int64_t espera, std::int64_t tarde) noexcept {
    // A buffer on the line tells what the stream reports when nothing holds it back; a late one
    // only when it reports less.
    if (tarde > umbralNs && base_ && espera >= *base_) return;
    baseActual_ = std::min(baseActual_.value_or(espera), espera);
    if (llegadaNs - ventanaDesde_ >= ventanaInformesNs) {
        baseAnterior_ = baseActual_;
        baseActual_.reset();
        ventanaDesde_ = llegadaNs;
    }
    base_ = std::min(baseAnterior_.value_or(espera), baseActual_.value_or(espera));
}

void SelloDeBloques::llegado(std::int64_t llegadaNs, std::int64_t tarde) noexcept {
    Escalon s{contados_, llegadaNs, 0, tarde};
    while (subidas_ > 0 && subida_[subidas_ - 1].tarde >= tarde) {
        --subidas_;
        s.frame = subida_[subidas_].frame;
        s.desde = subida_[subidas_].desde;
    }
    if (subidas_ == subida_.size()) {
        std::copy(subida_.begin() + 1, subida_.end(), subida_.begin());
        --subidas_;
    }
    subida_[subidas_++] = s;
}

void SelloDeBloques::moverLinea(std::int64_t subida) noexcept {
    linea_ += subida;
    for (std::size_t i = 0; i < subidas_; ++i) subida_[i].tarde -= subida;
}

void SelloDeBloques::juzgar(std::int64_t llegadaNs, std::int64_t tarde, std::int64_t inexplicado, bool trasPausa) noexcept {
    // A lateness no report accounts for lies as far back as the frames still undecided that
    // every buffer since came at least that late: where the arrivals fell behind.
    const std::uint64_t decidido = decididos();
    const Escalon* origen = nullptr;
    if (inexplicado > umbralNs) {
        origen = std::find_if(subida_.begin(), subida_.begin() + static_cast<std::ptrdiff_t>(subidas_),
                              [inexplicado](const Escalon& e) { return e.tarde >= inexplicado; });
        if (origen == subida_.begin() + static_cast<std::ptrdiff_t>(subidas_)) origen = nullptr;
    }
    const std::uint64_t desdeFrame = origen ? std::max(origen->frame, decidido) : contados_;
    // The frames of every step that lies as high as this buffer, or higher, or after where its
    // lateness began, lie no later than this buffer says: they join its step, which keeps the
    // oldest frame and arrival. A buffer back on the line so ends every judgement: those frames
    // were held back, not lost.
    Escalon nuevo{contados_, llegadaNs, inexplicado, tarde, tarde - inexplicado};
    while (escalones_ > 0 && (escalon_[escalones_ - 1].nivel >= inexplicado || escalon_[escalones_ - 1].frame >= desdeFrame)) {
        --escalones_;
        nuevo.frame = escalon_[escalones_].frame;
        nuevo.desde = escalon_[escalones_].desde;
        nuevo.tarde = std::min(nuevo.tarde, escalon_[escalones_].tarde);
        nuevo.retenido = std::max(nuevo.retenido, escalon_[escalones_].retenido);
    }
    if (origen && desdeFrame < nuevo.frame)
        nuevo = {origen->frame, origen->desde, inexplicado, std::min(nuevo.tarde, origen->tarde), nuevo.retenido};
    // This buffer's arrival bounds the frames of every step before it.
    for (std::size_t i = 0; i < escalones_; ++i) escalon_[i].tarde = std::min(escalon_[i].tarde, tarde);
    const std::int64_t nivel = escalones_ > 0 ? escalon_[escalones_ - 1].nivel : 0;
    if (inexplicado > nivel + (escalones_ > 0 ? pasoNs : umbralNs) && escalones_ < escalonesMaximos)
        escalon_[escalones_++] = nuevo;
    // A buffer that came after a pause, accounted for by its report: the next one tells whether
    // the stream goes on as late (held back) or later still (frames lost in the pause).
    else if (trasPausa && escalones_ == 0)
        escalon_[escalones_++] = {contados_, llegadaNs, umbralNs, tarde, tarde - inexplicado};
    // Delivering at its pace for `confirmacionNs`, never earlier than the oldest step says, and
    // later than anything accounts for, or than the reports that once put it down to a hold
    // now account for: its frames never came.
    while (escalones_ > 0 && (llegadaNs - escalon_[0].desde >= confirmacionNs || desmentido(escalon_[0]))) perderPrimero();
}

void SelloDeBloques::perderPrimero() noexcept {
    // How many frames never came, the arrivals say: a source that comes back from a dropout
    // reports a longer latency for a while (PulseAudio's by about 90 ms), which would leave part
    // of the hole unfilled if the reports said.
    const std::int64_t subida = escalon_[0].tarde;
    moverLinea(subida);
    perdido_ += subida;
    std::size_t quedan = 0;
    for (std::size_t i = 1; i < escalones_; ++i) {
        // What is left of a higher step after the rise may be within jitter: decided then.
        const Escalon& e = escalon_[i];
        if (e.nivel - subida > umbralNs) escalon_[quedan++] = {e.frame, e.desde, e.nivel - subida, e.tarde - subida, e.retenido};
    }
    escalones_ = quedan;
}

bool SelloDeBloques::concluir() noexcept {
    if (escalones_ == 0 || ultimaLlegada_ - escalon_[0].desde < conclusionNs) return false;
    perderPrimero();
    return true;
}

std::int64_t SelloDeBloques::sellar(std::int64_t llegadaNs, std::optional<std::int64_t> latenciaNs,
                                    std::size_t frames, std::size_t cola) noexcept {
    const std::int64_t duracion = duracionNs(frames);
    // The latest time frame 0 can have been captured, as this buffer's arrival and the frames
    // behind it tell, and as its arrival alone tells.
    const std::int64_t cota = llegadaNs - duracionNs(contados_ + frames + cola);
    const std::int64_t cotaPropia = llegadaNs - duracionNs(contados_ + frames);
    // How long after its last frame the buffer arrived, as the server reports it.
    std::optional<std::int64_t> espera;
    if (latenciaNs) espera = *latenciaNs - duracion;

    if (!anclado_) {
        anclado_ = true;
        linea_ = cota;
        ultimaLlegada_ = llegadaNs;
        calmaDesde_ = llegadaNs;
        lineaEnCalma_ = cota;
        cotaAnterior_ = cota;
        bloquesEnCalma_ = 0;
        calmaFrame_ = 0;
        calmaInexplicado_ = 0;
        calmaTarde_ = 0;
        ventanaDesde_ = llegadaNs;
        base_ = espera;
    }
    const std::int64_t pausa = llegadaNs - ultimaLlegada_;
    // How far this buffer fell behind the one before against the audio's pace.
    const std::int64_t salto = cota - std::exchange(cotaAnterior_, cota);
    ultimaLlegada_ = llegadaNs;
    // How much later than the line the buffer comes, and how much of that its report does not
    // account for as having been held back. A report speaks of its own buffer's arrival, never of
    // the frames queued behind it: a backlog that follows a loss explains its own wait, not the
    // frames that never came.
    const std::int64_t tarde = cota - linea_;
    const std::int64_t retenido = espera && base_ ? std::max<std::int64_t>(*espera - *base_, 0) : 0;
    const std::int64_t inexplicado = std::min(tarde, cotaPropia - linea_ - retenido);
    if (espera) informado(llegadaNs, *espera, tarde);

    if (!asentado_) {
        arrancando(llegadaNs, cota, salto, inexplicado);
    } else if (tarde < 0) {
        // Earlier than the line allows: the line was late (a device clock faster than ours).
        linea_ = cota;
        escalones_ = 0;
        subidas_ = 0;
    } else {
        llegado(llegadaNs, tarde);
        // Only a buffer after a pause waits alone, at the level of jitter, for the next one.
        const bool enJuicio = escalones_ > 0 && escalon_[0].nivel > umbralNs;
        const bool trasPausa = salto > umbralNs && tarde > umbralNs;
        if (escalones_ > 0 || inexplicado > umbralNs || trasPausa) juzgar(llegadaNs, tarde, inexplicado, trasPausa);
        if (!enJuicio && inexplicado > 0 && inexplicado <= umbralNs) {
            // A device clock slower than ours, or a small loss: followed, never past the arrival.
            moverLinea(std::min(inexplicado, std::clamp<std::int64_t>(pausa, 0, pausaMaximaNs) * subidaPorSegundoNs / 1'000'000'000));
        }
    }
    const std::int64_t sello = hora(contados_);
    contados_ += frames;
    return sello;
}

}  // namespace plataforma
