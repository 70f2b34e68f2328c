#pragma once

#include "CorroCore/servicios/ConexionesIA.h"
#include "CorroCore/servicios/Cuenta.h"

#include <QCoroTimer>
#include <QHash>

#include <chrono>
#include <stdexcept>

namespace pruebas {

// An account whose state the test sets, and whose deletion waits until the test lets it end,
// well or badly.
class CuentaPrueba final : public corro::Cuenta {
public:
    corro::EstadoCuenta estado() const override { return estado_; }
    void poner(corro::EstadoCuenta estado) {
        estado_ = std::move(estado);
        Q_EMIT estadoCambiado();
    }
    QCoro::Task<void> entrarConApple() override { co_return; }
    QCoro::Task<void> entrarConGoogle() override { co_return; }
    QCoro::Task<void> pedirCodigo(QString) override { co_return; }
    QCoro::Task<void> entrarConCodigo(QString, QString) override { co_return; }
    QCoro::Task<void> refrescarDerecho() override {
        ++refrescos;
        co_return;
    }
    void salir() override { poner(corro::EstadoCuenta::SinEntrar{}); }
    QCoro::Task<void> borrarCuenta() override {
        ++borrados;
        while (!respuesta) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        const bool bien = *respuesta;
        respuesta.reset();
        if (!bien) throw std::runtime_error("sin red");
        poner(corro::EstadoCuenta::SinEntrar{});
    }

    int refrescos = 0;
    int borrados = 0;
    // Set by the test: how the deletion under way ends.
    std::optional<bool> respuesta;

private:
    corro::EstadoCuenta estado_;
};

// Assistants' states set by the test.
class ConexionesPrueba final : public corro::ConexionesIA {
public:
    corro::EstadoConexionIA estado(corro::IAConectable ia) const override {
        return estados.value(ia, corro::EstadoConexionIA::sinConectar);
    }
    void conectar(corro::IAConectable) override {}
    QCoro::Task<void> refrescar() override { co_return; }
    QCoro::Task<void> desconectar(corro::IAConectable ia) override {
        estados.remove(ia);
        Q_EMIT estadosCambiados();
        co_return;
    }
    void poner(QHash<corro::IAConectable, corro::EstadoConexionIA> nuevos) {
        estados = std::move(nuevos);
        Q_EMIT estadosCambiados();
    }
    QHash<corro::IAConectable, corro::EstadoConexionIA> estados;
};

}  // namespace pruebas
