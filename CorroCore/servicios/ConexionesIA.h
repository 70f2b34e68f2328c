#pragma once

#include "CorroCore/ConexionIA.h"

#include <QCoroTask>
#include <QObject>

namespace corro {

// The user's AI-assistant connections. Main thread only.
class ConexionesIA : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // That assistant's state as of the last refresh.
    virtual EstadoConexionIA estado(IAConectable ia) const = 0;
    // The user is connecting this assistant: starts a refresh and returns at once.
    virtual void conectar(IAConectable ia) = 0;
    // Reloads the connections from the server. Never throws.
    virtual QCoro::Task<void> refrescar() = 0;
    // Removes that assistant's connection on the server (its state then is `sinConectar`).
    // Throws the server's error.
    virtual QCoro::Task<void> desconectar(IAConectable ia) = 0;

Q_SIGNALS:
    // Some assistant's state changed; views read estado() again.
    void estadosCambiados();
};

}  // namespace corro
