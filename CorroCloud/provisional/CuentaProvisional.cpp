#include "CorroCloud/provisional/CuentaProvisional.h"

#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

CuentaProvisional::CuentaProvisional(plataforma::Preferencias& preferencias, QObject* padre)
    : Cuenta(padre), preferencias_(preferencias) {
    if (const auto correo = preferencias_.texto(claveCorreo)) estado_ = EstadoCuenta::Dentro{usuario(*correo)};
}

QString CuentaProvisional::sinCorreo(bool enEspanol) {
    return enEspanol ? QStringLiteral("Sin correo, solo en este ordenador") : QStringLiteral("No email, this computer only");
}

Usuario CuentaProvisional::usuario(const QString& guardado, bool enEspanol) {
    const bool sinDireccion = guardado.isEmpty() || guardado == sinCorreo(true) || guardado == sinCorreo(false);
    return Usuario{QStringLiteral("provisional"), sinDireccion ? sinCorreo(enEspanol) : guardado,
                   enEspanol ? QStringLiteral("Cuenta de prueba") : QStringLiteral("Test account")};
}

QCoro::Task<void> CuentaProvisional::entrarConApple() {
    entrarCon(QString());
    co_return;
}

QCoro::Task<void> CuentaProvisional::entrarConGoogle() {
    entrarCon(QString());
    co_return;
}

QCoro::Task<void> CuentaProvisional::pedirCodigo(QString) { co_return; }

QCoro::Task<void> CuentaProvisional::entrarConCodigo(QString correo, QString) {
    entrarCon(correo);
    co_return;
}

QCoro::Task<void> CuentaProvisional::refrescarDerecho() { co_return; }

void CuentaProvisional::salir() {
    preferencias_.quitar(claveCorreo);
    preferencias_.sincronizar();
    ponerEstado(EstadoCuenta::SinEntrar{});
}

QCoro::Task<void> CuentaProvisional::borrarCuenta() {
    salir();
    co_return;
}

void CuentaProvisional::entrarCon(const QString& correo) {
    preferencias_.poner(claveCorreo, correo);
    preferencias_.sincronizar();
    ponerEstado(EstadoCuenta::Dentro{usuario(correo)});
}

void CuentaProvisional::ponerEstado(EstadoCuenta nuevo) {
    if (nuevo == estado_) return;
    estado_ = std::move(nuevo);
    Q_EMIT estadoCambiado();
}

}  // namespace corro
