#include "Plataforma/Escritorio/Despertador.h"

namespace plataforma {

Despertador::Despertador(QDBusConnection bus, QObject* parent) : QObject(parent) {
    escuchando_ = bus.isConnected() &&
                  bus.connect(servicio, ruta, interfaz, QStringLiteral("PrepareForSleep"), this,
                              SLOT(prepararReposo(bool)));
}

void Despertador::prepararReposo(bool entrando) {
    if (!entrando) Q_EMIT despertado();
}

}  // namespace plataforma
