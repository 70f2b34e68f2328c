#include "CorroCapture/grabadora/SesionCaptura.h"

#include "CorroCapture/audio/RelojAnfitrion.h"
#include "CorroCapture/grabadora/ArranqueFuentes.h"
#include "CorroCapture/FalloDe.h"
#include "CorroCapture/grabadora/UnaVez.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <optional>
#include <thread>

namespace corro {

std::shared_ptr<SesionCaptura> SesionCaptura::crear(QUuid reunion, QString carpeta, std::shared_ptr<DosPistas> escritor,
                                                    Temporizador::Programar programar) {
    return std::shared_ptr<SesionCaptura>(
        new SesionCaptura(reunion, std::move(carpeta), std::move(escritor), std::move(programar)));
}

SesionCaptura::SesionCaptura(QUuid reunion, QString carpeta, std::shared_ptr<DosPistas> escritor,
                             Temporizador::Programar programar)
    : reunion_(reunion),
      carpeta_(std::move(carpeta)),
      escritor_(std::move(escritor)),
      programar_(std::move(programar)),
      origenNs_(relojAnfitrionNs()) {}

std::shared_ptr<FuentePulso> SesionCaptura::crearFuente(Pista pista, const AlAviso& alAviso) {
    return FuentePulso::crear(
        pista == Pista::sistema ? plataforma::OrigenCaptura::sistema : plataforma::OrigenCaptura::microfono, origenNs_,
        [debil = weak_from_this(), pista](std::shared_ptr<Entrada> entrada) {
            if (const auto sesion = debil.lock()) sesion->enganchar(std::move(entrada), pista);
        },
        [alAviso, pista](const AvisoFuente& aviso) {
            if (alAviso) alAviso(pista, aviso);
        },
        programar_, comun_);
}

QCoro::Task<void> SesionCaptura::montar(double espera, bool tolerante, AlAviso alAviso) {
    const auto yo = shared_from_this();  // alive until the start is over
    const auto sistema = crearFuente(Pista::sistema, alAviso);
    const auto microfono = crearFuente(Pista::mic, alAviso);
    {
        std::lock_guard lock(lock_);
        sistema_ = sistema;
        microfono_ = microfono;
    }

    std::optional<FalloCaptura> falloSistema;
    // Each start is built before its co_await: g++ 12 destroys temporaries of a co_await
    // expression twice.
    QCoro::Task<void> arranqueSistema =
        conEspera(espera, FalloCaptura::SinPermiso{Permiso::audioSistema}, [sistema] { sistema->arrancar(); });
    try {
        co_await std::move(arranqueSistema);
    } catch (...) {
        falloSistema = falloDe(std::current_exception());
    }
    if (falloSistema && (!tolerante || falloSistema->como<FalloCaptura::SinPermiso>())) throw *falloSistema;

    std::optional<FalloCaptura> falloMic;
    QCoro::Task<void> arranqueMic =
        conEspera(espera, FalloCaptura::SinPermiso{Permiso::microfono}, [microfono] { microfono->arrancar(); });
    try {
        co_await std::move(arranqueMic);
    } catch (...) {
        falloMic = falloDe(std::current_exception());
    }
    if (falloMic && !tolerante) throw *falloMic;

    ArranqueFuentes::decidir(falloSistema, falloMic);
    if (falloSistema) sistema->seguirIntentando();
    if (falloMic) microfono->seguirIntentando();
}

void SesionCaptura::enganchar(std::shared_ptr<Entrada> entrada, Pista pista) {
    {
        std::lock_guard lock(lock_);
        entradas_[pista] = entrada;
    }
    escritor_->entregar(pista, std::move(entrada));
}

MedidaPrueba::Lectura SesionCaptura::lectura(Pista pista, double pico) {
    std::lock_guard lock(lock_);
    const auto it = entradas_.find(pista);
    if (it == entradas_.end()) return MedidaPrueba::Lectura::nada();
    return {it->second->bloques(), it->second->algoNoCero(), pico};
}

std::shared_ptr<FuentePulso> SesionCaptura::sistema() const {
    std::lock_guard lock(lock_);
    return sistema_;
}

std::shared_ptr<FuentePulso> SesionCaptura::microfono() const {
    std::lock_guard lock(lock_);
    return microfono_;
}

std::int64_t SesionCaptura::framesPerdidos() const {
    std::int64_t perdidos = escritor_->framesPerdidos();
    for (const auto& fuente : {sistema(), microfono()}) {
        if (fuente) perdidos += static_cast<std::int64_t>(fuente->framesPerdidos());
    }
    return perdidos;
}

std::vector<Trozo> SesionCaptura::cerrar() {
    // Both tracks end at this moment: each source first hands on what the server still holds
    // for it, and the writer cuts or pads each track to it.
    const std::int64_t fin = relojAnfitrionNs();
    // Copied under the lock, called after it is released.
    for (const auto& fuente : {sistema(), microfono()}) {
        if (fuente) fuente->parar(fin);
    }
    return escritor_->terminar(fin);
}

QCoro::Task<void> SesionCaptura::conEspera(double segundos, FalloCaptura siNoContesta, std::function<void()> operacion) {
    auto promesa = std::make_shared<QPromise<void>>();
    const auto vez = std::make_shared<UnaVez>();
    QFuture<void> futuro = promesa->future();
    promesa->start();
    std::thread([promesa, vez, operacion = std::move(operacion)] {
        std::exception_ptr error;
        try {
            operacion();
        } catch (...) {
            error = std::current_exception();
        }
        if (!vez->reclamar()) return;  // too late: the caller has had its answer
        if (error) promesa->setException(error);
        promesa->finish();
    }).detach();
    Temporizador::programar(segundos, [promesa, vez, siNoContesta = std::move(siNoContesta)] {
        if (!vez->reclamar()) return;
        promesa->setException(std::make_exception_ptr(siNoContesta));
        promesa->finish();
    });
    auto terminado = qCoro(futuro).waitForFinished();
    co_await std::move(terminado);
    futuro.waitForFinished();  // rethrows the failure or the time-out
}

}  // namespace corro
