#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class QDBusMessage;

namespace plataforma {

// Desktop notifications through org.freedesktop.Notifications on the session bus. Each
// notification is named by the caller's own id; the server's numbers stay inside. What the user
// does with one is taken only from the server that owns the service name, and only for
// notifications sent from here. Main thread only.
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

    explicit AvisosEscritorio(QString nombreApp, QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);

    // Shows the notification (replacing an earlier one with the same id); dropped quietly when no
    // notification server runs.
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

private Q_SLOTS:
    void alInvocar(uint numero, const QString& clave, const QDBusMessage& mensaje);
    void alCerrar(uint numero, uint motivo, const QDBusMessage& mensaje);

private:
    bool delServidor(const QDBusMessage& mensaje) const;
    bool leeMarcado();

    QString app_;
    QDBusConnection bus_;
    QHash<uint, QString> ids_;
    QHash<QString, uint> numeros_;
    std::optional<bool> marcado_;
};

}  // namespace plataforma
