// The onboarding's account step: the e-mail and code sign-in, the providers, signing out.
#include "CorroUI/Arranque/ModeloArranque.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

namespace {

constexpr int cifrasCodigo = 6;

bool esCifraAscii(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void ModeloArranque::setCorreo(const QString& correo) {
    if (correo == correo_) return;
    correo_ = correo;
    Q_EMIT correoChanged();
}

void ModeloArranque::ponerCodigo(const QString& texto) {
    QString cifras;
    for (QChar c : texto) {
        if (cifras.size() == cifrasCodigo) break;
        if (esCifraAscii(c)) cifras.append(c);
    }
    if (cifras == codigo_) return;
    codigo_ = cifras;
    Q_EMIT codigoChanged();
}

void ModeloArranque::setCodigoEnviado(bool enviado) {
    if (enviado == codigoEnviado_) return;
    codigoEnviado_ = enviado;
    Q_EMIT codigoEnviadoChanged();
}

void ModeloArranque::setTrabajandoCuenta(bool trabajando) {
    if (trabajando == trabajandoCuenta_) return;
    trabajandoCuenta_ = trabajando;
    Q_EMIT trabajandoCuentaChanged();
}

void ModeloArranque::setAvisoCuenta(const QString& aviso) {
    if (aviso == avisoCuenta_) return;
    avisoCuenta_ = aviso;
    Q_EMIT avisoCuentaChanged();
}

bool ModeloArranque::correoValido() const {
    const QString correo = correoLimpio();
    const qsizetype arroba = correo.indexOf(u'@');
    if (arroba <= 0 || correo.contains(u' ')) return false;
    const QStringView dominio = QStringView(correo).sliced(arroba + 1);
    return dominio.contains(u'.') && !dominio.endsWith(u'.');
}

bool ModeloArranque::codigoValido() const {
    return codigo_.size() == cifrasCodigo && std::all_of(codigo_.cbegin(), codigo_.cend(), esCifraAscii);
}

std::optional<Usuario> ModeloArranque::dentro() const {
    if (!dependencias_.cuenta) return std::nullopt;
    const EstadoCuenta estado = dependencias_.cuenta->estado();
    if (const auto* d = estado.como<EstadoCuenta::Dentro>()) return d->usuario;
    return std::nullopt;
}

bool ModeloArranque::puedeUsarOtraCuenta() const { return !(hayReunionEnCurso && hayReunionEnCurso()); }

QCoro::Task<void> ModeloArranque::pedirCodigo() {
    // Without a server nothing would be sent: the step does not offer the code at all.
    if (sinServidor() || !correoValido() || trabajandoCuenta_ || !dependencias_.cuenta) co_return;
    setTrabajandoCuenta(true);
    setAvisoCuenta({});
    QPointer<ModeloArranque> yo(this);
    const std::shared_ptr<Cuenta> cuenta = dependencias_.cuenta;
    bool enviado = false;
    try {
        co_await cuenta->pedirCodigo(correoLimpio());
        enviado = true;
    } catch (...) {
    }
    if (!yo) co_return;
    if (enviado) {
        setCodigoEnviado(true);
        ponerCodigo({});
    } else {
        // The server's own words are not for this screen: the user can only check the address.
        setAvisoCuenta(loc("No se ha podido mandar el código. Mira que el correo esté bien y vuelve a probar."));
    }
    setTrabajandoCuenta(false);
}

QCoro::Task<void> ModeloArranque::entrarConCodigo() {
    // No code was sent, so none can be right.
    if (sinServidor() || !codigoValido() || trabajandoCuenta_ || !dependencias_.cuenta) co_return;
    setTrabajandoCuenta(true);
    setAvisoCuenta({});
    QPointer<ModeloArranque> yo(this);
    const std::shared_ptr<Cuenta> cuenta = dependencias_.cuenta;
    bool dentro = false;
    try {
        co_await cuenta->entrarConCodigo(correoLimpio(), codigo_);
        dentro = true;
    } catch (...) {
    }
    if (!yo) co_return;
    // Signed in, the account's own state says so; the form has nothing more to do.
    if (!dentro) setAvisoCuenta(loc("Ese código no vale o ha caducado. Pide otro."));
    setTrabajandoCuenta(false);
}

void ModeloArranque::cambiarCorreo() {
    setCodigoEnviado(false);
    ponerCodigo({});
    setAvisoCuenta({});
}

bool ModeloArranque::usarOtraCuenta() {
    if (!puedeUsarOtraCuenta()) return false;
    if (dependencias_.cuenta) dependencias_.cuenta->salir();
    if (alSalirDeLaCuenta) alSalirDeLaCuenta();
    cambiarCorreo();
    return true;
}

QCoro::Task<void> ModeloArranque::entrarConApple() {
    setAvisoCuenta({});
    if (const std::shared_ptr<Cuenta> cuenta = dependencias_.cuenta) co_await cuenta->entrarConApple();
}

QCoro::Task<void> ModeloArranque::seguirEnEsteOrdenador() {
    const std::shared_ptr<Cuenta> cuenta = dependencias_.cuenta;
    if (!sinServidor() || !cuenta) co_return;
    setAvisoCuenta({});
    QPointer<ModeloArranque> yo(this);
    // The local account's sign-in without an address: "this computer only".
    co_await cuenta->entrarConApple();
    if (yo && yo->paso() == PasoArranque::cuenta && yo->dentro()) yo->siguiente();
}

QCoro::Task<void> ModeloArranque::entrarConGoogle() {
    setAvisoCuenta({});
    if (const std::shared_ptr<Cuenta> cuenta = dependencias_.cuenta) co_await cuenta->entrarConGoogle();
}

}  // namespace corro
