#pragma once

#include "CorroCore/CorroLanguage.h"
#include "CorroCore/servicios/Cuenta.h"

namespace plataforma {
class Preferencias;
}

namespace corro {

// The account when the build talks to no server: signing in is local, the e-mail address is
// kept in the preferences, and nothing ever fails. A sign-in that gives no address keeps an empty
// one: the words that stand for it are the interface's, written when the user is made.
class CuentaProvisional final : public Cuenta {
    Q_OBJECT
public:
    static inline const QString claveCorreo = QStringLiteral("corro.provisional.correo");

    // Signed in at once when the preferences hold an address.
    explicit CuentaProvisional(plataforma::Preferencias& preferencias, QObject* padre = nullptr);

    EstadoCuenta estado() const override { return estado_; }
    QCoro::Task<void> entrarConApple() override;
    QCoro::Task<void> entrarConGoogle() override;
    QCoro::Task<void> pedirCodigo(QString correo) override;
    QCoro::Task<void> entrarConCodigo(QString correo, QString codigo) override;
    QCoro::Task<void> refrescarDerecho() override;
    void salir() override;
    QCoro::Task<void> borrarCuenta() override;

    // What the account line shows for a sign-in that gives no address.
    static QString sinCorreo(bool enEspanol = CorroLanguage::isSpanish());
    // The local user signed in with the address `guardado` as the preferences keep it; without
    // one (empty, or the words an earlier version stored in its place, in either language) the
    // user's address reads sinCorreo in the language asked for.
    static Usuario usuario(const QString& guardado, bool enEspanol = CorroLanguage::isSpanish());

private:
    void entrarCon(const QString& correo);
    void ponerEstado(EstadoCuenta nuevo);

    plataforma::Preferencias& preferencias_;
    EstadoCuenta estado_;
};

}  // namespace corro
