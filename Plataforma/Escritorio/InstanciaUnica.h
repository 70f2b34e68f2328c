#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace plataforma {

// One running copy per user: the first claims a name on the session bus and answers
// org.freedesktop.Application.Activate there; a later launch asks it to come forward and ends.
class InstanciaUnica : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // `nombre` is the reverse-domain name (also the desktop entry's), e.g. "ai.brumaria.tertulio".
    explicit InstanciaUnica(QString nombre, QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // The object path derived from the name, as the desktop specifications ask.
    static QString ruta(const QString& nombre);

    // Exports the object and claims the name: true when this is the first copy (or there is no
    // session bus to ask, so no other copy can be found). A copy started by relanzar() waits up
    // to `esperaRelevo` for the copy it replaces to let the name go.
    bool reclamar();
    // Starts `programa` as the copy that takes this one's place (a language change, an update):
    // it does not take itself for a second launch while this one is still ending.
    static bool relanzar(const QString& programa, const QStringList& argumentos);

    static constexpr int esperaRelevoMs = 30'000;
    // Asks the copy that holds the name to come forward; false when it did not answer.
    bool avisarAlPrimero() const;

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& action, const QVariantList& parameter,
                                     const QVariantMap& platformData);

Q_SIGNALS:
    // Another launch asked for the running copy.
    void activado();

private:
    bool pedirNombre();

    QString nombre_;
    QDBusConnection bus_;
    bool registrado_ = false;
};

}  // namespace plataforma
