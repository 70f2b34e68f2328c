#pragma once

#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/servicios/Actualizador.h"
#include "CorroUI/puerta/ModeloPuertaActualizacion.h"
#include "CorroUI/puerta/VentanaPuerta.h"
#include "Tertulio/actualizador/ConductorMotor.h"
#include "Tertulio/actualizador/MinimumBuildRecord.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tertulio {

// Drives the update engine and decides what the user sees: nothing at all, or the update gate.
// An update is installed only while the gate is up; a critical one, or one the version policy
// demands, raises the gate; and nothing is raised or installed while a meeting is being
// recorded, uploaded or processed (re-tested every 30 seconds). Main thread only.
class Updater final : public corro::Actualizador, public ConductorMotor {
    Q_OBJECT
public:
    struct Entorno {
        // The copy runs from the per-user installation that it may replace.
        bool instalada = false;
        // The build's public key, base64; no updater without a usable one.
        QString clave;
        std::function<std::unique_ptr<Motor>(ConductorMotor&)> crearMotor;
        QString buildInstalada;
        std::shared_ptr<plataforma::Preferencias> defaults;
        std::shared_ptr<corro::Dormidor> dormidor = std::make_shared<corro::DormidorReal>();
    };

    static constexpr std::chrono::milliseconds esperaOcupado{std::chrono::seconds(30)};

    explicit Updater(Entorno entorno, QObject* parent = nullptr);
    ~Updater() override;

    // True while nothing may be raised or installed; false until the launch wiring sets it.
    std::function<bool()> grabando = [] { return false; };
    // The update gate; set once the window exists.
    void setVentana(corro::VentanaPuerta* ventana) { ventana_ = ventana; }

    void arrancar() override { start(); }
    void start();
    // A visible update demanded by the version policy, naming `version` when given. False when
    // there is no engine: the version gate then shows its own window.
    bool forzar(std::optional<QString> version);
    // The version policy no longer blocks: a gate raised only for it goes away.
    void soltar();

    bool tieneMotor() const { return bool(motor_); }
    bool puertaMostrada() const { return puertaArriba_; }
    corro::ModeloPuertaActualizacion& modelo() { return modelo_; }
    const MinimumBuildRecord& record() const { return record_; }

    void showGate();
    void closeGate();
    void noteMandatory(const ElementoActualizacion& elemento);
    // Runs `accion` later, once nothing is busy; true when it was put off (or dropped because
    // another action already waits).
    bool esperarSiGraba(std::function<void(Updater&)> accion);

    // ConductorMotor
    void validaEncontrada(const ElementoActualizacion& elemento) override;
    void comprobacionIniciada() override;
    void encontrada(const ElementoActualizacion& elemento, const Responder& responder) override;
    void sinActualizacion() override;
    void error(const corro::ErrorActualizacion& error) override;
    void descargaIniciada() override;
    void longitudEsperada(quint64 bytes) override;
    void datosRecibidos(quint64 bytes) override;
    void extraccionIniciada() override;
    void listaParaInstalar(const Responder& responder) override;
    void instalando() override;
    void instaladaYRelanzada() override {}
    void instalacionDescartada() override;

private:
    void setFase(corro::FaseActualizacion fase) { modelo_.setFase(std::move(fase)); }
    void comprobarVisible();
    void reintentar();
    static QCoro::Task<void> esperarLibre(QPointer<Updater> yo, std::shared_ptr<corro::Dormidor> dormidor,
                                          std::function<void(Updater&)> accion);

    Entorno entorno_;
    corro::ModeloPuertaActualizacion modelo_;
    std::unique_ptr<Motor> motor_;
    corro::VentanaPuerta* ventana_ = nullptr;
    bool puertaArriba_ = false;
    quint64 expectedBytes_ = 0;
    quint64 receivedBytes_ = 0;
    MinimumBuildRecord record_;
    bool esperando_ = false;
    // The gate is up because the version policy demands the update.
    bool exigida_ = false;
};

}  // namespace tertulio
