#pragma once

#include "CorroCore/servicios/ConexionesIA.h"
#include "CorroCore/servicios/Cuenta.h"
#include "tests/CorroUI/DoblesModelo.h"

#include <QCoroTimer>
#include <QHash>

#include <chrono>
#include <stdexcept>

namespace pruebas {

// An account whose state the test sets. Codes answer after one turn of the event loop: one
// other than `codigoBueno` is refused, and so is every code request while `falloPedir` holds.
// A deletion waits until the test lets it end, well or badly.
class CuentaPrueba final : public corro::Cuenta {
public:
    corro::EstadoCuenta estado() const override { return estado_; }
    void poner(corro::EstadoCuenta estado) {
        estado_ = std::move(estado);
        Q_EMIT estadoCambiado();
    }
    QCoro::Task<void> entrarConApple() override {
        ++entradasApple;
        co_return;
    }
    QCoro::Task<void> entrarConGoogle() override {
        ++entradasGoogle;
        co_return;
    }
    QCoro::Task<void> pedirCodigo(QString correo) override {
        correosPedidos << correo;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (falloPedir) throw Rechazo{};
    }
    QCoro::Task<void> entrarConCodigo(QString correo, QString codigo) override {
        codigosProbados << codigo;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (codigo != codigoBueno) throw Rechazo{};
        poner(corro::EstadoCuenta::Dentro{corro::Usuario{QStringLiteral("u1"), correo, std::nullopt}});
    }
    QCoro::Task<void> refrescarDerecho() override {
        ++refrescos;
        co_return;
    }
    void salir() override {
        ++salidas;
        poner(fuera_);
    }
    QCoro::Task<void> borrarCuenta() override {
        ++borrados;
        while (!respuesta) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        const bool bien = *respuesta;
        respuesta.reset();
        if (!bien) throw std::runtime_error("sin red");
        poner(fuera_);
    }

    bool falloPedir = false;
    QString codigoBueno = QStringLiteral("246810");
    QStringList correosPedidos;
    QStringList codigosProbados;
    int salidas = 0;
    int entradasGoogle = 0;
    int entradasApple = 0;
    int refrescos = 0;
    int borrados = 0;
    // Set by the test: how the deletion under way ends.
    std::optional<bool> respuesta;

private:
    const corro::EstadoCuenta fuera_{corro::EstadoCuenta::SinEntrar{}};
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
    void poner(corro::IAConectable ia, corro::EstadoConexionIA e) {
        estados[ia] = e;
        Q_EMIT estadosCambiados();
    }
    void poner(QHash<corro::IAConectable, corro::EstadoConexionIA> nuevos) {
        estados = std::move(nuevos);
        Q_EMIT estadosCambiados();
    }
    QHash<corro::IAConectable, corro::EstadoConexionIA> estados;
};

}  // namespace pruebas
