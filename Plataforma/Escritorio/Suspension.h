#pragma once

#include <QDBusConnection>
#include <QObject>

namespace plataforma {

// The computer woke from sleep: logind's PrepareForSleep(false) on the system bus. Without a
// system bus or logind nothing is ever reported.
class Suspension : public QObject {
    Q_OBJECT

public:
    explicit Suspension(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

Q_SIGNALS:
    void despertado();

private Q_SLOTS:
    void prepararParaDormir(bool antes);
};

}  // namespace plataforma
