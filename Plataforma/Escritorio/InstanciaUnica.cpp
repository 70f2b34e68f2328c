#include "Plataforma/Escritorio/InstanciaUnica.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace plataforma {

Q_LOGGING_CATEGORY(lcInstancia, "tertulio.instancia")

namespace {
// Set for a copy started by relanzar(): the process id of the copy it replaces.
constexpr char kRelevo[] = "TERTULIO_RELEVO_DE";
}  // namespace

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
    registrado_ = pedirNombre();
    // The variable is for this start only: a copy this one starts later gets its own.
    const QByteArray relevo = qgetenv(kRelevo);
    qunsetenv(kRelevo);
    bool esPid = false;
    const pid_t anterior = pid_t(relevo.toLongLong(&esPid));
    if (!registrado_ && esPid && anterior > 0) {
        // The copy being replaced holds the name until its last moment; the name is free once it
        // ends. Another copy of the user's holding it is a second launch all the same.
        QDeadlineTimer plazo(esperaRelevoMs);
        while (!registrado_ && !plazo.hasExpired() && (::kill(anterior, 0) == 0 || errno == EPERM)) {
            QThread::msleep(50);
            registrado_ = pedirNombre();
        }
        if (!registrado_) registrado_ = pedirNombre();
    }
    if (!registrado_) bus_.unregisterObject(ruta(nombre_));
    return registrado_;
}

bool InstanciaUnica::pedirNombre() {
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> r = bus_.interface()->registerService(
        nombre_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    return r.isValid() && r.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool InstanciaUnica::relanzar(const QString& programa, const QStringList& argumentos) {
    QProcess nueva;
    nueva.setProgram(programa);
    nueva.setArguments(argumentos);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kRelevo), QString::number(QCoreApplication::applicationPid()));
    nueva.setProcessEnvironment(entorno);
    return nueva.startDetached();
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
