#pragma once

#include <QDBusConnection>
#include <QObject>

namespace plataforma {

// Tells when the computer has woken from sleep: logind announces PrepareForSleep(true) before
// suspending and PrepareForSleep(false) once it is back. Only the login manager's own name is
// listened to, so another client on the bus cannot fake a wake.
class Despertador : public QObject {
    Q_OBJECT
public:
    static inline const QString servicio = QStringLiteral("org.freedesktop.login1");
    static inline const QString ruta = QStringLiteral("/org/freedesktop/login1");
    static inline const QString interfaz = QStringLiteral("org.freedesktop.login1.Manager");

    // Listens on `bus`; the system bus in the program. `escuchando()` is false when the bus is
    // not reachable, and then no wake is ever reported.
    explicit Despertador(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    bool escuchando() const { return escuchando_; }

Q_SIGNALS:
    void despertado();

private Q_SLOTS:
    void prepararReposo(bool entrando);

private:
    bool escuchando_ = false;
};

}  // namespace plataforma
