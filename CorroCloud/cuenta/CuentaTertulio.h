#pragma once

#include "CorroCloud/cuenta/RespuestasCuenta.h"
#include "CorroCore/servicios/Cuenta.h"

#include <QJsonObject>

#include <exception>
#include <memory>

namespace plataforma {
class Preferencias;
}

namespace corro {

class AlmacenLicencia;
class ClienteAPI;
class ProveedorApple;
class ProveedorGoogle;

// The user's account on the service's server: signs in with an e-mailed code or with Google
// (and with Apple where a provider exists), keeps the session token in the token store, refreshes
// the account ("yo"), signs out and deletes the account. Main thread only.
//
// A refresh, sign-in or deletion that completes after the account was signed out, or signed in
// again with another session, is dropped: only the session it started with may change the state.
//
// The token store is never waited for: the account starts unknown (Entrando) and settles when
// the store answers. A store that cannot be read is not a signed-out user: the account shows the
// failure, keeps the last profile, and reads the store again at the next refresh.
class CuentaTertulio final : public Cuenta {
    Q_OBJECT
public:
    // The last readable "yo" answer, as received.
    static inline const QString claveUltimoYo = QStringLiteral("corro.cuenta.ultimoYo");
    // Names are cut to this many user-perceived characters.
    static constexpr int kNombreMaximo = 80;

    CuentaTertulio(std::shared_ptr<ClienteAPI> cliente, std::shared_ptr<AlmacenLicencia> almacen,
                   std::shared_ptr<ProveedorApple> apple, std::shared_ptr<ProveedorGoogle> google,
                   plataforma::Preferencias& preferencias, bool refrescarAlEmpezar, QObject* padre = nullptr);
    ~CuentaTertulio() override;

    EstadoCuenta estado() const override { return estado_; }
    QCoro::Task<void> entrarConApple() override;
    QCoro::Task<void> entrarConGoogle() override;
    QCoro::Task<void> pedirCodigo(QString correo) override;
    QCoro::Task<void> entrarConCodigo(QString correo, QString codigo) override;
    QCoro::Task<void> refrescarDerecho() override;
    void salir() override;
    QCoro::Task<void> borrarCuenta() override;

    const std::optional<UsuarioServidor>& usuarioServidor() const { return usuarioServidor_; }
    const QList<AparatoCuenta>& aparatos() const { return aparatos_; }
    const std::optional<QString>& licenciaId() const { return licenciaId_; }
    // Whether the server keeps the transcripts; true while unknown.
    bool guardaTranscripcion() const;

    QCoro::Task<CodigoWeb> codigoWeb();
    QCoro::Task<void> cambiarAjustes(std::optional<bool> guardarTranscripcion, std::optional<QString> idioma,
                                     std::optional<QString> nombre);
    // Ends another computer's session.
    QCoro::Task<void> revocar(QString aparato);

    // The text shown for a failed sign-in or refresh.
    static QString descripcionDe(std::exception_ptr fallo);

Q_SIGNALS:
    void usuarioServidorCambiado();
    void aparatosCambiados();
    void licenciaIdCambiada();

private:
    QJsonObject camposAparato() const;
    void aplicar(const RespuestaYo& yo);
    void olvidar(bool borrarLicencia);
    void fallo(std::exception_ptr error);
    QCoro::Task<void> entrar(QString accion, QJsonObject parametros);
    QCoro::Task<void> entrarCon(bool conProveedor, std::function<QCoro::Task<QJsonObject>()> credencial);
    // Whether the session a task started with is still the account's.
    QCoro::Task<bool> sigueSiendo(quint64 sesion, std::optional<QString> token);
    // Reads the stored session at start: signed out, signed in (from the last profile kept, then
    // refreshed), or, when the store cannot be read, a failure that the next use reads again.
    QCoro::Task<void> empezar(bool refrescar);
    // The last "yo" kept, or Entrando while there is none.
    void aplicarGuardado();

    void ponerEstado(EstadoCuenta nuevo);
    void ponerUsuarioServidor(std::optional<UsuarioServidor> nuevo);
    void ponerAparatos(QList<AparatoCuenta> nuevos);
    void ponerLicenciaId(std::optional<QString> nuevo);

    std::shared_ptr<ClienteAPI> cliente_;
    std::shared_ptr<AlmacenLicencia> almacen_;
    std::shared_ptr<ProveedorApple> apple_;
    std::shared_ptr<ProveedorGoogle> google_;
    plataforma::Preferencias& preferencias_;

    EstadoCuenta estado_;
    std::optional<UsuarioServidor> usuarioServidor_;
    QList<AparatoCuenta> aparatos_;
    std::optional<QString> licenciaId_;

    // Grows at every sign-out and every opened session.
    quint64 sesion_ = 0;
    // The store could not be read at start; the next refresh reads it again.
    bool porLeer_ = false;
    // Alive as long as the account: the session-lost hook may fire after it is gone.
    std::shared_ptr<int> vivo_ = std::make_shared<int>(0);
};

}  // namespace corro
