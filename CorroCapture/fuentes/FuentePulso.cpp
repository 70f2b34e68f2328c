#include "CorroCapture/fuentes/FuentePulso.h"

#include "Plataforma/Audio/ErrorPulso.h"

#include <utility>

namespace corro {

using plataforma::CapturaPulso;
using plataforma::ErrorPulso;
using plataforma::OrigenCaptura;

std::shared_ptr<FuentePulso> FuentePulso::crear(OrigenCaptura origen, std::int64_t origenNs, AlEntrada alEntrada,
                                                AlAviso alAviso, Temporizador::Programar programar, LineaComun comun) {
    std::shared_ptr<FuentePulso> fuente(
        new FuentePulso(origen, origenNs, std::move(alEntrada), std::move(alAviso), std::move(comun.adelanto)));
    const std::weak_ptr<FuentePulso> debil = fuente;
    // The capture's notices come on its own thread, which must never be the one that destroys
    // the source: they only schedule the check elsewhere.
    fuente->captura_ = std::make_unique<CapturaPulso>(origen, [debil](CapturaPulso::Cambio cambio) {
        Temporizador::programar(0, [debil, cambio] {
            const auto f = debil.lock();
            if (!f) return;
            if (cambio == CapturaPulso::Cambio::perdida) f->remontador_->perdida();
            f->pedirRevision(false);
        });
    }, CapturaPulso::limitePorDefecto, std::move(comun.pareja));
    fuente->remontador_ = Remontador::crear(
        [debil] {
            if (const auto f = debil.lock()) f->montarDeNuevo();
        },
        [debil](const AvisoFuente& aviso) {
            if (const auto f = debil.lock(); f && f->alAviso_) f->alAviso_(aviso);
        },
        std::move(programar));
    fuente->vigilante_ = Vigilante::crear();
    return fuente;
}

FuentePulso::FuentePulso(OrigenCaptura origen, std::int64_t origenNs, AlEntrada alEntrada, AlAviso alAviso,
                         std::shared_ptr<AdelantoComun> adelanto)
    : origen_(origen),
      origenNs_(origenNs),
      alEntrada_(std::move(alEntrada)),
      alAviso_(std::move(alAviso)),
      adelanto_(std::move(adelanto)) {}

FuentePulso::~FuentePulso() { parar(); }

FalloCaptura FuentePulso::comoFallo(const ErrorPulso& error) const {
    switch (error.tipo()) {
    case ErrorPulso::Tipo::sinDispositivo: return FalloCaptura::SinDispositivo{};
    case ErrorPulso::Tipo::sinAcceso:
        return FalloCaptura::SinPermiso{origen_ == OrigenCaptura::sistema ? Permiso::audioSistema : Permiso::microfono};
    case ErrorPulso::Tipo::fallo: break;
    }
    return FalloCaptura::Interno{error.descripcion()};
}

void FuentePulso::montar() {
    // The server converts every device to one rate, so the track keeps one Entrada for good.
    if (!entrada_) {
        entrada_ = std::make_shared<Entrada>(origenNs_, CapturaPulso::frecuencia,
                                             origen_ == OrigenCaptura::sistema ? Entrada::Mezcla::media
                                                                               : Entrada::Mezcla::primero,
                                             adelanto_);
    }
    Entrada* entrada = entrada_.get();
    try {
        captura_->montar([entrada, primero = true](const float* muestras, std::size_t frames, std::int64_t horaNs) mutable {
            if (std::exchange(primero, false)) entrada->nuevoFlujo();
            entrada->recibirEntrelazado(muestras, CapturaPulso::canales, static_cast<std::int64_t>(frames), horaNs);
        });
    } catch (const ErrorPulso& error) {
        throw comoFallo(error);
    }
    if (!anunciada_) {
        anunciada_ = true;
        if (alEntrada_) alEntrada_(entrada_);
    }
}

void FuentePulso::arrancar() {
    std::lock_guard lock(lock_);
    if (enMarcha_ || cancelado_) return;
    montar();
    if (cancelado_) {
        // parar() came while we were mounting (a start that outlived its time limit).
        captura_->desmontar();
        return;
    }
    enMarcha_ = true;
    empezarVigilancia();
}

void FuentePulso::seguirIntentando() {
    {
        std::lock_guard lock(lock_);
        if (enMarcha_ || cancelado_) return;
        enMarcha_ = true;
        empezarVigilancia();
    }
    Temporizador::programar(0, [debil = weak_from_this()] {
        if (const auto f = debil.lock()) f->ronda();
    });
}

void FuentePulso::forzarRemonte() {
    if (enMarcha_) pedirRevision(true);
}

void FuentePulso::parar(std::optional<std::int64_t> hastaNs) {
    cancelado_ = true;
    if (remontador_) remontador_->parar();
    if (vigilante_) vigilante_->parar();
    std::lock_guard lock(lock_);
    if (!enMarcha_) return;
    enMarcha_ = false;
    if (hastaNs) captura_->vaciarHasta(*hastaNs, esperaVaciado);
    captura_->desmontar();
}

void FuentePulso::empezarVigilancia() {
    const std::weak_ptr<FuentePulso> debil = weak_from_this();
    vigilante_->empezar(
        cadaVigilancia,
        [debil]() -> std::optional<std::int64_t> {
            const auto f = debil.lock();
            if (!f) return std::nullopt;
            return static_cast<std::int64_t>(f->captura_->bloques());
        },
        [debil] {
            const auto f = debil.lock();
            return f && f->montada();
        },
        [debil] {
            if (const auto f = debil.lock()) f->pedirRevision(true);
        });
}

void FuentePulso::pedirRevision(bool forzar) {
    if (!enMarcha_) return;
    if (forzar) forzarPendiente_ = true;
    // Changes heard within the wait are absorbed into one check.
    if (revisionPendiente_.exchange(true)) return;
    Temporizador::programar(esperaRevision, [debil = weak_from_this()] {
        if (const auto f = debil.lock()) f->revisar();
    });
}

void FuentePulso::revisar() {
    bool remontar = false;
    {
        std::lock_guard lock(lock_);
        revisionPendiente_ = false;
        const bool forzado = forzarPendiente_.exchange(false);
        if (!enMarcha_) return;
        const std::optional<QString> actual = captura_->dispositivoPorDefecto();
        const std::optional<QString> montado = captura_->dispositivo();
        if (forzado) {
            remontar = true;
        } else if (montado) {
            // A stream that died (device gone, server gone) or a default that moved elsewhere.
            remontar = !captura_->montada() || actual != montado;
        } else {
            // Retrying: a new default device deserves an attempt at once; otherwise the retry
            // loop is left to its pace.
            remontar = actual != intentado_ || !fallando_;
        }
    }
    if (remontar) ronda();
}

void FuentePulso::ronda() { remontador_->nuevaRonda(); }

void FuentePulso::montarDeNuevo() {
    std::lock_guard lock(lock_);
    if (!enMarcha_) return;
    intentado_ = captura_->dispositivoPorDefecto();
    captura_->desmontar();
    try {
        montar();
        fallando_ = false;
    } catch (...) {
        fallando_ = true;
        throw;
    }
}

}  // namespace corro
