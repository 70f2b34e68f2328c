#pragma once

#include "CorroCore/CorroLanguage.h"
#include "CorroCore/servicios/Cuenta.h"

namespace plataforma {
class Preferencias;
}

namespace corro {

// The account when the build talks to no server: signing in is local, the e-mail address is
// kept in the preferences, and nothing ever fails.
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

    // The address of a sign-in that gives none.
    static QString sinCorreo(bool enEspanol = CorroLanguage::isSpanish());
    // The local user signed in with `correo`.
    static Usuario usuario(const QString& correo, bool enEspanol = CorroLanguage::isSpanish());

private:
    void entrarCon(const QString& correo);
    void ponerEstado(EstadoCuenta nuevo);

    plataforma::Preferencias& preferencias_;
    EstadoCuenta estado_;
};

}  // namespace corro
