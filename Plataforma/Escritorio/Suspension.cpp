#include "Plataforma/Escritorio/Suspension.h"

namespace plataforma {

Suspension::Suspension(QDBusConnection bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                SLOT(prepararParaDormir(bool)));
}

void Suspension::prepararParaDormir(bool antes) {
    if (!antes) Q_EMIT despertado();
}

}  // namespace plataforma
