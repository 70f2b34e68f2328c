#include "Plataforma/Avisos/AvisosEscritorio.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace plataforma {

namespace {

const QString ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaz = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

AvisosEscritorio::AvisosEscritorio(QString nombreApp, QDBusConnection bus, QObject* parent)
    : QObject(parent), app_(std::move(nombreApp)), bus_(std::move(bus)) {
    // Any sender is heard here so that the sender can be checked against the name's owner.
    bus_.connect(QString(), ruta, interfaz, QStringLiteral("ActionInvoked"), this,
                 SLOT(alInvocar(uint, QString, QDBusMessage)));
    bus_.connect(QString(), ruta, interfaz, QStringLiteral("NotificationClosed"), this,
                 SLOT(alCerrar(uint, uint, QDBusMessage)));
}

QString AvisosEscritorio::escapar(const QString& texto) { return texto.toHtmlEscaped(); }

bool AvisosEscritorio::leeMarcado() {
    if (!marcado_) {
        const QDBusMessage respuesta = bus_.call(
            QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("GetCapabilities")),
            QDBus::Block, 2000);
        if (respuesta.type() != QDBusMessage::ReplyMessage) return true;
        marcado_ = respuesta.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
    }
    return *marcado_;
}

void AvisosEscritorio::enviar(const Aviso& aviso) {
    if (!bus_.isConnected() || !bus_.interface()->isServiceRegistered(servicio)) return;
    QStringList acciones;
    for (const auto& [clave, etiqueta] : aviso.acciones) acciones << clave << etiqueta;
    QVariantMap pistas;
    if (!aviso.categoria.isEmpty()) pistas.insert(QStringLiteral("category"), aviso.categoria);
    QDBusMessage llamada = QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("Notify"));
    llamada << app_ << numeros_.value(aviso.id, 0u) << QString() << aviso.titulo
            << (leeMarcado() ? escapar(aviso.cuerpo) : aviso.cuerpo) << acciones << pistas << -1;
    auto* vigia = new QDBusPendingCallWatcher(bus_.asyncCall(llamada), this);
    connect(vigia, &QDBusPendingCallWatcher::finished, this, [this, id = aviso.id](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> respuesta = *w;
        if (respuesta.isError()) return;
        const uint numero = respuesta.value();
        ids_.insert(numero, id);
        numeros_.insert(id, numero);
        Q_EMIT enviado(id);
    });
}

void AvisosEscritorio::cerrar(const QString& id) {
    const auto it = numeros_.constFind(id);
    if (it == numeros_.cend()) return;
    QDBusMessage llamada = QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("CloseNotification"));
    llamada << *it;
    bus_.asyncCall(llamada);
}

bool AvisosEscritorio::delServidor(const QDBusMessage& mensaje) const {
    const QString dueno = bus_.interface()->serviceOwner(servicio).value();
    return !dueno.isEmpty() && mensaje.service() == dueno;
}

void AvisosEscritorio::alInvocar(uint numero, const QString& clave, const QDBusMessage& mensaje) {
    if (!delServidor(mensaje)) return;
    const auto it = ids_.constFind(numero);
    if (it == ids_.cend()) return;
    Q_EMIT accion(*it, clave);
}

void AvisosEscritorio::alCerrar(uint numero, uint motivo, const QDBusMessage& mensaje) {
    Q_UNUSED(motivo);
    if (!delServidor(mensaje)) return;
    const QString id = ids_.take(numero);
    if (!id.isEmpty()) numeros_.remove(id);
}

}  // namespace plataforma
