#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plataforma {
class Preferencias;
}

namespace corro {

// Open at login, as the user sees it: on by itself once, the first time an installed copy
// runs, and then whatever the user's switch says.
class AbrirAlIniciar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool activo READ activo NOTIFY cambiado)
    Q_PROPERTY(QString error READ error NOTIFY cambiado)

public:
    static constexpr auto claveDeSerie = "corro.abrirAlIniciar.deSerie";

    // At every start: the first time `programa` runs from an installed location, turns the
    // login item on and notes that it did, so a user who turns it off is never overruled.
    // A build tree or a download folder does nothing and notes nothing. Never fails.
    static void aplicarPorDefecto(plataforma::Preferencias& defaults, const QString& programa);

    // The switch: its state is read from the login item now. It starts this program (for a
    // per-user installation, whichever build is current), unless told another.
    explicit AbrirAlIniciar(QObject* parent = nullptr);
    QString programa() const { return programa_; }
    void setPrograma(QString programa) { programa_ = std::move(programa); }

    bool activo() const { return activo_; }
    // The failure line under the switch; empty when there is none.
    QString error() const { return error_; }
    // The user flipped the switch: registers or removes the login item, then shows what is
    // really there.
    Q_INVOKABLE void cambiar(bool activar);

Q_SIGNALS:
    void cambiado();

private:
    QString programa_;
    bool activo_;
    QString error_;
};

}  // namespace corro
