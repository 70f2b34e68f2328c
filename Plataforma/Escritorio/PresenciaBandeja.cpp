#include "Plataforma/Escritorio/PresenciaBandeja.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace plataforma {

PresenciaBandeja::PresenciaBandeja(QObject* parent)
    : QObject(parent), xembed_(QByteArrayLiteral("_NET_SYSTEM_TRAY_S")), avisado_(xembed_.hay()) {
    connect(&xembed_, &VigiaSeleccion::cambiado, this, &PresenciaBandeja::avisar);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const QString nombre = QString::fromLatin1(vigilanteSni);
    // Subscribed before the first look, so that no change falls between the two.
    auto* vigia = new QDBusServiceWatcher(nombre, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(vigia, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& nuevo) {
                sniSabido_ = true;
                ponerSni(!nuevo.isEmpty());
            });
    // Asked of the bus itself, which answers for its names whatever their owners are doing.
    auto* respuesta = new QDBusPendingCallWatcher(bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), nombre), this);
    connect(respuesta, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* llamada) {
        llamada->deleteLater();
        const QDBusPendingReply<bool> r = *llamada;
        if (!sniSabido_ && r.isValid()) ponerSni(r.value());
    });
}

void PresenciaBandeja::ponerSni(bool hay) {
    sni_ = hay;
    avisar();
}

void PresenciaBandeja::avisar() {
    if (hay() == avisado_) return;
    avisado_ = hay();
    Q_EMIT cambiado(avisado_);
}

}  // namespace plataforma
