#include "Tertulio/actualizador/Updater.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "Tertulio/actualizador/Bitacora.h"
#include "Tertulio/actualizador/ClavePublica.h"
#include "Tertulio/actualizador/ListaActualizaciones.h"



namespace tertulio {

using corro::ErrorActualizacion;
using corro::FaseActualizacion;

Updater::Updater(Entorno entorno, QObject* parent)
    : corro::Actualizador(parent), entorno_(std::move(entorno)), record_{entorno_.defaults} {
    modelo_.alReintentar = [this] { reintentar(); };
}

Updater::~Updater() = default;

void Updater::start() {
    if (motor_) return;
    // A build tree or a system package is not ours to replace.
    if (!entorno_.instalada) return;
    // Without a key nothing offered could be verified.
    if (!ClavePublica::desdeTexto(entorno_.clave)) return;
    std::unique_ptr<Motor> motor = entorno_.crearMotor(*this);
    try {
        motor->arrancar();
    } catch (const ErrorActualizacion& e) {
        apuntarActualizacion(QStringLiteral("el actualizador no arranca: ") + QString::fromUtf8(e.what()));
        return;
    }
    motor_ = std::move(motor);

    const std::optional<QString> minima = record_.build();
    const int orden = minima ? ListaActualizaciones::compararBuilds(entorno_.buildInstalada, *minima) : 0;
    if (orden < 0) {
        modelo_.setVersionExigida(record_.version());
        const auto levantar = [](Updater& u) {
            u.showGate();
            u.comprobarVisible();
        };
        if (esperarSiGraba(levantar)) return;
        levantar(*this);
        return;
    }
    record_.borrar();
    motor_->comprobar(false);
}

bool Updater::forzar(std::optional<QString> version) {
    if (!motor_) return false;
    exigida_ = true;
    if (version) modelo_.setVersionExigida(version);
    if (esperarSiGraba([version](Updater& u) { u.forzar(version); })) return true;
    showGate();
    if (motor_->puedeComprobar()) {
        setFase(FaseActualizacion::comprobando());
        motor_->comprobar(true);
    }
    return true;
}

void Updater::soltar() {
    if (!exigida_) return;
    exigida_ = false;
    const std::optional<QString> minima = record_.build();
    if (!minima || ListaActualizaciones::compararBuilds(entorno_.buildInstalada, *minima) >= 0) closeGate();
}

void Updater::showGate() {
    puertaArriba_ = true;
    if (ventana_) ventana_->mostrar();
}

void Updater::closeGate() {
    if (!puertaArriba_) return;
    puertaArriba_ = false;
    if (ventana_) ventana_->quitar();
    setFase(FaseActualizacion::comprobando());
}

void Updater::noteMandatory(const ElementoActualizacion& elemento) {
    record_.apuntar(elemento.build, elemento.version);
    modelo_.setVersionExigida(elemento.version);
}

bool Updater::esperarSiGraba(std::function<void(Updater&)> accion) {
    if (!grabando()) return false;
    if (esperando_) return true;
    esperando_ = true;
    corro::lanzar(QStringLiteral("esperar a que no haya reunión para actualizar"),
                  esperarLibre(QPointer<Updater>(this), entorno_.dormidor, std::move(accion)));
    return true;
}

QCoro::Task<void> Updater::esperarLibre(QPointer<Updater> yo, std::shared_ptr<corro::Dormidor> dormidor,
                                        std::function<void(Updater&)> accion) {
    while (yo && yo->grabando()) co_await dormidor->dormir(esperaOcupado, corro::Cancelacion{});
    if (!yo) co_return;
    yo->esperando_ = false;
    accion(*yo);
}

void Updater::comprobarVisible() {
    if (motor_ && motor_->puedeComprobar()) motor_->comprobar(true);
}

void Updater::reintentar() {
    if (!motor_ || !motor_->puedeComprobar()) return;
    setFase(FaseActualizacion::comprobando());
    motor_->comprobar(true);
}

void Updater::validaEncontrada(const ElementoActualizacion& elemento) {
    if (elemento.critica) noteMandatory(elemento);
}

void Updater::comprobacionIniciada() { setFase(FaseActualizacion::comprobando()); }

void Updater::encontrada(const ElementoActualizacion& elemento, const Responder& responder) {
    if (elemento.critica && esperarSiGraba([](Updater& u) { u.comprobarVisible(); })) {
        responder(Respuesta::descartar);
        return;
    }
    if (elemento.critica) {
        noteMandatory(elemento);
        showGate();
    }
    responder(puertaArriba_ ? Respuesta::instalar : Respuesta::descartar);
}

void Updater::sinActualizacion() {
    record_.borrar();
    if (exigida_ && puertaArriba_) {
        // The server demands a version that is not offered: the outdated copy stays blocked,
        // with a way to try again or quit.
        apuntarActualizacion(QStringLiteral("la versión que exige el servidor no se ofrece"));
        setFase(FaseActualizacion::fallida(ErrorActualizacion(ErrorActualizacion::Tipo::noEncontrada).descripcion()));
        return;
    }
    closeGate();
}

void Updater::error(const ErrorActualizacion& error) {
    if (puertaArriba_) setFase(FaseActualizacion::fallida(error.descripcion()));
}

void Updater::descargaIniciada() {
    expectedBytes_ = 0;
    receivedBytes_ = 0;
    setFase(FaseActualizacion::descargando());
}

void Updater::longitudEsperada(quint64 bytes) {
    expectedBytes_ = bytes;
    receivedBytes_ = 0;
}

void Updater::datosRecibidos(quint64 bytes) {
    receivedBytes_ += bytes;
    if (expectedBytes_ == 0) return;
    setFase(FaseActualizacion::descargando(std::min(double(receivedBytes_) / double(expectedBytes_), 1.0)));
}

void Updater::extraccionIniciada() { setFase(FaseActualizacion::instalando()); }

void Updater::listaParaInstalar(const Responder& responder) {
    if (!puertaArriba_ || esperarSiGraba([](Updater& u) { u.comprobarVisible(); })) {
        responder(Respuesta::descartar);
        return;
    }
    setFase(FaseActualizacion::instalando());
    responder(Respuesta::instalar);
}

void Updater::instalando() {
    if (puertaArriba_) setFase(FaseActualizacion::instalando());
}

void Updater::instalacionDescartada() {
    if (!puertaArriba_ || modelo_.fallida()) return;
    setFase(FaseActualizacion::fallida(ErrorActualizacion(ErrorActualizacion::Tipo::descargaIncompleta).descripcion()));
}

}  // namespace tertulio
