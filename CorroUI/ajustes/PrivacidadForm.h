#pragma once

#include "CorroCore/servicios/Cuenta.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plataforma {
class Preferencias;
}

namespace corro {

// The delete-audio preference: on unless the user stored false.
struct PreferenciasPrivacidad {
    static constexpr auto borrarAudioKey = "corro.borrarAudio";
    static bool borrarAudio(const plataforma::Preferencias& defaults);
};

// The privacy card: the delete-audio switch and the account deletion with its confirmation.
// Its view state starts afresh each time the card is built. Main thread only.
class PrivacidadForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the settings")
    Q_PROPERTY(bool borrarAudio READ borrarAudio WRITE setBorrarAudio NOTIFY cambiado)
    Q_PROPERTY(bool conBorrado READ conBorrado NOTIFY cambiado)
    Q_PROPERTY(bool confirmando READ confirmando NOTIFY cambiado)
    Q_PROPERTY(bool borrando READ borrando NOTIFY cambiado)
    Q_PROPERTY(QString error READ error NOTIFY cambiado)

public:
    PrivacidadForm(std::shared_ptr<Cuenta> cuenta, std::shared_ptr<plataforma::Preferencias> defaults,
                   QObject* parent = nullptr);

    bool borrarAudio() const;
    void setBorrarAudio(bool borrar);
    // The deletion is offered only to a signed-in user.
    bool conBorrado() const;
    bool confirmando() const { return confirmando_; }
    bool borrando() const { return borrando_; }
    QString error() const { return error_; }

    Q_INVOKABLE void pedirConfirmacion();
    Q_INVOKABLE void cancelar();
    // The settings come on screen again: no confirmation, no failure line.
    void empezar();
    // Deletes the account; a second press while one runs does nothing.
    Q_INVOKABLE void borrar();

Q_SIGNALS:
    void cambiado();

private:
    static QCoro::Task<void> borrarCuenta(QPointer<PrivacidadForm> yo, std::shared_ptr<Cuenta> cuenta);

    std::shared_ptr<Cuenta> cuenta_;
    std::shared_ptr<plataforma::Preferencias> defaults_;
    bool confirmando_ = false;
    bool borrando_ = false;
    QString error_;
};

}  // namespace corro
