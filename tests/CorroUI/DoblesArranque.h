#pragma once

#include "CorroCore/servicios/ConexionesIA.h"
#include "CorroCore/servicios/Cuenta.h"
#include "CorroUI/Arranque/ModeloArranque.h"
#include "tests/CorroUI/ModeloDePrueba.h"

#include <QCoroTimer>

namespace pruebas {

// An account that answers after one turn of the event loop; a code other than `codigoBueno`
// is refused, and so is every code request while `falloPedir` holds.
class CuentaPrueba final : public corro::Cuenta {
public:
    corro::EstadoCuenta estado() const override { return estado_; }
    void poner(const corro::EstadoCuenta& estado) {
        estado_ = estado;
        Q_EMIT estadoCambiado();
    }
    QCoro::Task<void> entrarConApple() override { co_return; }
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
    QCoro::Task<void> refrescarDerecho() override { co_return; }
    void salir() override {
        ++salidas;
        poner(fuera_);
    }
    QCoro::Task<void> borrarCuenta() override { co_return; }

    bool falloPedir = false;
    QString codigoBueno = QStringLiteral("246810");
    QStringList correosPedidos;
    QStringList codigosProbados;
    int salidas = 0;
    int entradasGoogle = 0;

private:
    const corro::EstadoCuenta fuera_;
    corro::EstadoCuenta estado_;
};

class ConexionesPrueba final : public corro::ConexionesIA {
public:
    corro::EstadoConexionIA estado(corro::IAConectable ia) const override {
        return estados.value(ia, corro::EstadoConexionIA::sinConectar);
    }
    void conectar(corro::IAConectable) override {}
    QCoro::Task<void> refrescar() override { co_return; }
    QCoro::Task<void> desconectar(corro::IAConectable) override { co_return; }
    void poner(corro::IAConectable ia, corro::EstadoConexionIA e) {
        estados[ia] = e;
        Q_EMIT estadosCambiados();
    }
    QMap<corro::IAConectable, corro::EstadoConexionIA> estados;
};

// The onboarding over the test doubles, in a temporary home, on the test's clock and sleeper.
class ConArranque : public ConModelo {
protected:
    std::shared_ptr<CuentaPrueba> cuenta = std::make_shared<CuentaPrueba>();
    std::shared_ptr<ConexionesPrueba> conexiones = std::make_shared<ConexionesPrueba>();

    corro::Dependencias dependenciasArranque() {
        corro::Dependencias d = dependencias();
        d.cuenta = cuenta;
        d.conexiones = conexiones;
        return d;
    }

    std::unique_ptr<corro::ModeloArranque> arranque(bool repitiendo = false) {
        return std::make_unique<corro::ModeloArranque>(dependenciasArranque(), preferencias, repitiendo, dormidor,
                                                       std::shared_ptr<corro::Reloj>(&reloj, [](corro::Reloj*) {}));
    }
};

}  // namespace pruebas
