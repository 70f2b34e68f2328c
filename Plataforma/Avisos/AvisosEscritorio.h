#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QDBusMessage;

namespace plataforma {

// Desktop notifications through org.freedesktop.Notifications on the session bus. Each
// notification is named by the caller's own id; the server's numbers stay inside. What the user
// does with one is taken only from the server that owns the service name, and only for
// notifications sent from here. Main thread only; no call waits for the bus or the server: the
// server's capabilities are asked once per owner of the name and kept, and the owner is followed
// as the bus announces it.
class AvisosEscritorio : public QObject {
    Q_OBJECT
public:
    struct Aviso {
        QString id;
        QString titulo;
        // Plain text; escaped here when the server reads markup.
        QString cuerpo;
        // Action key and its label; "default" is a click on the notification itself.
        QList<QPair<QString, QString>> acciones;
        // Sent as the "category" hint when not empty.
        QString categoria;
    };

    static inline const QString servicio = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString accionPorDefecto = QStringLiteral("default");
    // How long a call to the server may take before it counts as failed.
    static constexpr std::chrono::milliseconds limite{5000};

    explicit AvisosEscritorio(QString nombreApp, QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);

    // Shows the notification (replacing an earlier one with the same id). Returns at once; the
    // outcome comes as enviado() or fallido().
    void enviar(const Aviso& aviso);
    // Closes a notification sent from here that is still shown.
    void cerrar(const QString& id);
    // The ids sent from here that the server has not reported closed.
    QStringList mostrados() const { return numeros_.keys(); }

    // `texto` with the markup characters written as entities.
    static QString escapar(const QString& texto);

Q_SIGNALS:
    // The user invoked action `clave` of notification `id`.
    void accion(const QString& id, const QString& clave);
    // The server took notification `id` (mainly for tests and logs).
    void enviado(const QString& id);
    // Notification `id` could not be shown: no bus, no server, or a server that did not answer
    // in time. Nothing else is done about it.
    void fallido(const QString& id, const QString& motivo);

private Q_SLOTS:
    void alInvocar(uint numero, const QString& clave, const QDBusMessage& mensaje);
    void alCerrar(uint numero, uint motivo, const QDBusMessage& mensaje);

private:
    void alCambiarDueno(const QString& nuevo);
    void preguntarCapacidades();
    void mandar(const Aviso& aviso, bool marcado);

    QString app_;
    QDBusConnection bus_;
    QDBusServiceWatcher vigia_;
    QHash<uint, QString> ids_;
    QHash<QString, uint> numeros_;
    // The unique bus name that owns the service now; empty while none does (or not known yet).
    QString dueno_;
    // Grows at every change of owner: an answer to an older question is not kept.
    quint64 generacion_ = 0;
    // Whether the current owner reads markup in bodies; unknown until it answered.
    std::optional<bool> marcado_;
    bool preguntando_ = false;
    // Notifications waiting for the capabilities' answer, in order.
    QList<Aviso> esperando_;
};

}  // namespace plataforma
