#pragma once

#include "CorroCore/Usuario.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace corro {

// The user's account. Main thread only. Members marked "throws" fail with the server's error.
class Cuenta : public QObject {
    Q_OBJECT
    Q_PROPERTY(corro::EstadoCuenta estado READ estado NOTIFY estadoCambiado)
public:
    using QObject::QObject;

    virtual EstadoCuenta estado() const = 0;

    // Sign in and open a server session. Never throw: a failure ends in estado() `fallo`.
    virtual QCoro::Task<void> entrarConApple() = 0;
    virtual QCoro::Task<void> entrarConGoogle() = 0;
    // Asks the server to e-mail a one-time sign-in code. Throws.
    virtual QCoro::Task<void> pedirCodigo(QString correo) = 0;
    // Throws.
    virtual QCoro::Task<void> entrarConCodigo(QString correo, QString codigo) = 0;
    // Refreshes the user data and session from the server. Never throws.
    virtual QCoro::Task<void> refrescarDerecho() = 0;
    // Signs out at once; the server session is ended in the background.
    virtual void salir() = 0;
    // Deletes the account on the server. Throws.
    virtual QCoro::Task<void> borrarCuenta() = 0;

Q_SIGNALS:
    void estadoCambiado();
};

}  // namespace corro
