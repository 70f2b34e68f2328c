#include "Plataforma/Escritorio/InstanciaUnica.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

namespace plataforma {

Q_LOGGING_CATEGORY(lcInstancia, "tertulio.instancia")

InstanciaUnica::InstanciaUnica(QString nombre, QDBusConnection bus, QObject* parent)
    : QObject(parent), nombre_(std::move(nombre)), bus_(std::move(bus)) {}

InstanciaUnica::~InstanciaUnica() {
    if (!registrado_) return;
    bus_.unregisterService(nombre_);
    bus_.unregisterObject(ruta(nombre_));
}

QString InstanciaUnica::ruta(const QString& nombre) {
    QString r = nombre;
    r.replace(QLatin1Char('.'), QLatin1Char('/'));
    r.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLatin1Char('/') + r;
}

bool InstanciaUnica::reclamar() {
    if (!bus_.isConnected()) {
        qCInfo(lcInstancia) << "sin bus de sesión: no se puede comprobar si ya hay otra copia";
        return true;
    }
    // The object first, so that a launch that finds the name always finds it answering.
    bus_.registerObject(ruta(nombre_), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> r = bus_.interface()->registerService(
        nombre_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    registrado_ = r.isValid() && r.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!registrado_) bus_.unregisterObject(ruta(nombre_));
    return registrado_;
}

bool InstanciaUnica::avisarAlPrimero() const {
    QDBusMessage m = QDBusMessage::createMethodCall(nombre_, ruta(nombre_), QStringLiteral("org.freedesktop.Application"),
                                                    QStringLiteral("Activate"));
    QVariantMap plataforma;
    for (const char* clave : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
        if (qEnvironmentVariableIsSet(clave)) {
            plataforma.insert(QString::fromLatin1(clave).startsWith(QLatin1String("XDG")) ? QStringLiteral("activation-token")
                                                                                         : QStringLiteral("desktop-startup-id"),
                              qEnvironmentVariable(clave));
        }
    }
    m << plataforma;
    const QDBusMessage respuesta = bus_.call(m, QDBus::Block, 5000);
    return respuesta.type() == QDBusMessage::ReplyMessage;
}

void InstanciaUnica::Activate(const QVariantMap&) { Q_EMIT activado(); }

void InstanciaUnica::Open(const QStringList&, const QVariantMap&) { Q_EMIT activado(); }

void InstanciaUnica::ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {}

}  // namespace plataforma
