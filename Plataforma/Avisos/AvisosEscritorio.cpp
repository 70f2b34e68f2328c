#include "Plataforma/Avisos/AvisosEscritorio.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace plataforma {

namespace {

const QString ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaz = QStringLiteral("org.freedesktop.Notifications");

QString motivoDe(const QDBusError& error) { return error.name() + QStringLiteral(": ") + error.message(); }

}  // namespace

AvisosEscritorio::AvisosEscritorio(QString nombreApp, QDBusConnection bus, QObject* parent)
    : QObject(parent),
      app_(std::move(nombreApp)),
      bus_(std::move(bus)),
      vigia_(servicio, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    // Any sender is heard here so that the sender can be checked against the name's owner.
    bus_.connect(QString(), ruta, interfaz, QStringLiteral("ActionInvoked"), this,
                 SLOT(alInvocar(uint, QString, QDBusMessage)));
    bus_.connect(QString(), ruta, interfaz, QStringLiteral("NotificationClosed"), this,
                 SLOT(alCerrar(uint, uint, QDBusMessage)));
    connect(&vigia_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& nuevo) { alCambiarDueno(nuevo); });
    if (!bus_.isConnected()) return;
    // The owner at start; from then on the watcher tells of every change.
    QDBusMessage pregunta = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    pregunta << servicio;
    auto* espera = new QDBusPendingCallWatcher(bus_.asyncCall(pregunta, int(limite.count())), this);
    connect(espera, &QDBusPendingCallWatcher::finished, this, [this, generacion = generacion_](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QString> respuesta = *w;
        // A change announced meanwhile is newer than this answer.
        if (generacion == generacion_ && !respuesta.isError()) dueno_ = respuesta.value();
    });
}

QString AvisosEscritorio::escapar(const QString& texto) { return texto.toHtmlEscaped(); }

void AvisosEscritorio::alCambiarDueno(const QString& nuevo) {
    ++generacion_;
    dueno_ = nuevo;
    // Another server may read other things: its capabilities are asked again when needed.
    marcado_.reset();
}

void AvisosEscritorio::enviar(const Aviso& aviso) {
    if (!bus_.isConnected()) {
        Q_EMIT fallido(aviso.id, QStringLiteral("sin bus de sesión"));
        return;
    }
    if (marcado_) {
        mandar(aviso, *marcado_);
        return;
    }
    esperando_.append(aviso);
    preguntarCapacidades();
}

void AvisosEscritorio::preguntarCapacidades() {
    if (preguntando_) return;
    preguntando_ = true;
    const QDBusMessage pregunta = QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("GetCapabilities"));
    auto* espera = new QDBusPendingCallWatcher(bus_.asyncCall(pregunta, int(limite.count())), this);
    connect(espera, &QDBusPendingCallWatcher::finished, this, [this, generacion = generacion_](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        preguntando_ = false;
        const QDBusPendingReply<QStringList> respuesta = *w;
        // Without an answer the bodies go escaped, which every server shows readably; the
        // question is asked again with the next notification.
        bool marcado = true;
        if (!respuesta.isError()) {
            marcado = respuesta.value().contains(QStringLiteral("body-markup"));
            if (generacion == generacion_) marcado_ = marcado;
        }
        const QList<Aviso> listos = std::exchange(esperando_, {});
        for (const Aviso& aviso : listos) mandar(aviso, marcado);
    });
}

void AvisosEscritorio::mandar(const Aviso& aviso, bool marcado) {
    QStringList acciones;
    for (const auto& [clave, etiqueta] : aviso.acciones) acciones << clave << etiqueta;
    QVariantMap pistas;
    if (!aviso.categoria.isEmpty()) pistas.insert(QStringLiteral("category"), aviso.categoria);
    QDBusMessage llamada = QDBusMessage::createMethodCall(servicio, ruta, interfaz, QStringLiteral("Notify"));
    llamada << app_ << numeros_.value(aviso.id, 0u) << QString() << aviso.titulo
            << (marcado ? escapar(aviso.cuerpo) : aviso.cuerpo) << acciones << pistas << -1;
    auto* espera = new QDBusPendingCallWatcher(bus_.asyncCall(llamada, int(limite.count())), this);
    connect(espera, &QDBusPendingCallWatcher::finished, this, [this, id = aviso.id](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> respuesta = *w;
        if (respuesta.isError()) {
            Q_EMIT fallido(id, motivoDe(respuesta.error()));
            return;
        }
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
    bus_.asyncCall(llamada, int(limite.count()));
}

void AvisosEscritorio::alInvocar(uint numero, const QString& clave, const QDBusMessage& mensaje) {
    if (dueno_.isEmpty() || mensaje.service() != dueno_) return;
    const auto it = ids_.constFind(numero);
    if (it == ids_.cend()) return;
    Q_EMIT accion(*it, clave);
}

void AvisosEscritorio::alCerrar(uint numero, uint motivo, const QDBusMessage& mensaje) {
    Q_UNUSED(motivo);
    if (dueno_.isEmpty() || mensaje.service() != dueno_) return;
    const QString id = ids_.take(numero);
    if (!id.isEmpty()) numeros_.remove(id);
}

}  // namespace plataforma
