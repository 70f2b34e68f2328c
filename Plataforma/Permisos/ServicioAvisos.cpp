#include "Plataforma/Permisos/ServicioAvisos.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>

namespace plataforma {

QCoro::Task<bool> ServicioAvisos::presente() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) co_return false;
    QDBusMessage pregunta = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    pregunta << QStringLiteral("org.freedesktop.Notifications");
    const QDBusMessage respuesta = co_await bus.asyncCall(pregunta, 2000);
    co_return respuesta.type() == QDBusMessage::ReplyMessage && !respuesta.arguments().isEmpty() &&
        respuesta.arguments().constFirst().toBool();
}

}  // namespace plataforma
