#include "CorroCloud/cuenta/CuentaTertulio.h"

#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "CorroCloud/cuenta/ProveedorApple.h"
#include "CorroCloud/cuenta/ProveedorGoogle.h"
#include "CorroCore/CorroLanguage.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroCore/json/ErrorJson.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace corro {

namespace {

[[noreturn]] void relanzarTraducido(std::exception_ptr fallo) { std::rethrow_exception(ClienteAPI::traducir(fallo)); }

// The first `maximo` user-perceived characters of `texto`.
QString primerosGrafemas(const QString& texto, int maximo) {
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    int contados = 0;
    while (contados < maximo && limites.toNextBoundary() != -1) ++contados;
    return contados < maximo ? texto : texto.left(limites.position());
}

// Ends the dropped session on the server; nobody waits for it and its outcome does not matter.
QCoro::Task<void> revocarSesion(std::shared_ptr<ClienteAPI> cliente, QString token) {
    // (literals stay out of co_await expressions: GCC 12 miscompiles them there)
    const QString accion = QStringLiteral("licencia_revocar");
    try {
        co_await cliente->llamarEnBruto(accion, {}, true, token);
    } catch (...) {
    }
}

// Removes the stored token; nobody waits for it. Forgetting the account never fails: a token
// the keyring keeps is refused by the server.
QCoro::Task<void> quitarLicencia(std::shared_ptr<AlmacenLicencia> almacen) {
    try {
        co_await almacen->borrarSinBloquear();
    } catch (const std::exception&) {
    }
}

// What the token store holds, or why it cannot be read now.
struct LecturaGuardada {
    std::optional<QString> token;
    std::exception_ptr fallo;
};
QCoro::Task<LecturaGuardada> leerGuardado(std::shared_ptr<AlmacenLicencia> almacen) {
    LecturaGuardada lectura;
    try {
        lectura.token = co_await almacen->leerSinBloquear();
    } catch (const std::exception&) {
        lectura.fallo = std::current_exception();
    }
    co_return lectura;
}

}  // namespace

CuentaTertulio::CuentaTertulio(std::shared_ptr<ClienteAPI> cliente, std::shared_ptr<AlmacenLicencia> almacen,
                               std::shared_ptr<ProveedorApple> apple, std::shared_ptr<ProveedorGoogle> google,
                               plataforma::Preferencias& preferencias, bool refrescarAlEmpezar, QObject* padre)
    : Cuenta(padre), cliente_(std::move(cliente)), almacen_(std::move(almacen)), apple_(std::move(apple)),
      google_(std::move(google)), preferencias_(preferencias) {
    // The client may call this from any thread; the account is forgotten on the main thread.
    cliente_->alPerderLicencia([vivo = std::weak_ptr<int>(vivo_), this] {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app, [vivo, this] {
                    if (!vivo.expired()) olvidar(true);
                },
                Qt::QueuedConnection);
        }
    });

    // Unknown until the token store answers, which may take long (a keyring waiting to be
    // unlocked): nothing here waits for it.
    estado_ = EstadoCuenta::Entrando{};
    lanzar(QStringLiteral("cuenta: leer la sesión guardada"), empezar(refrescarAlEmpezar));
}

QCoro::Task<void> CuentaTertulio::empezar(bool refrescar) {
    const std::weak_ptr<int> vivo = vivo_;
    const quint64 sesion = sesion_;
    QCoro::Task<LecturaGuardada> leyendo = leerGuardado(almacen_);
    const auto [token, fallo] = co_await std::move(leyendo);
    // Signed in or out meanwhile: that is newer than what was stored.
    if (vivo.expired() || sesion != sesion_) co_return;
    if (fallo) {
        porLeer_ = true;
        ponerEstado(EstadoCuenta::Fallo{descripcionDe(fallo)});
        co_return;
    }
    if (!token) {
        preferencias_.quitar(claveUltimoYo);
        preferencias_.sincronizar();
        ponerEstado(EstadoCuenta::SinEntrar{});
        co_return;
    }
    aplicarGuardado();
    if (refrescar) co_await refrescarDerecho();
}

void CuentaTertulio::aplicarGuardado() {
    std::optional<RespuestaYo> guardado;
    if (const auto texto = preferencias_.texto(claveUltimoYo)) {
        try {
            guardado = desdeJson<RespuestaYo>(ClienteAPI::cuerpoJson(texto->toUtf8()));
        } catch (const std::exception&) {
            // An unreadable copy is ignored: the refresh brings a fresh one.
        }
    }
    if (guardado) {
        aplicar(*guardado);
    } else {
        ponerEstado(EstadoCuenta::Entrando{});
    }
}

CuentaTertulio::~CuentaTertulio() = default;

bool CuentaTertulio::guardaTranscripcion() const {
    return !usuarioServidor_ || usuarioServidor_->guardarTranscripcion.value_or(true);
}

QString CuentaTertulio::descripcionDe(std::exception_ptr fallo) {
    try {
        std::rethrow_exception(fallo);
    } catch (const ErrorNube& e) {
        return e.descripcion();
    } catch (const LlaveroLicencia::ErrorLlavero& e) {
        return e.descripcion();
    } catch (const ErrorJson& e) {
        return e.descripcion();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

QJsonObject CuentaTertulio::camposAparato() const {
    const IdentidadApp& id = cliente_->identidad();
    return {{QStringLiteral("aparato"), id.aparato},
            {QStringLiteral("variante"), id.variante},
            {QStringLiteral("build"), id.build},
            {QStringLiteral("idioma"), CorroLanguage::code()}};
}

QCoro::Task<bool> CuentaTertulio::sigueSiendo(quint64 sesion, std::optional<QString> token) {
    if (sesion != sesion_) co_return false;
    QCoro::Task<LecturaGuardada> leyendo = leerGuardado(almacen_);
    const LecturaGuardada actual = co_await std::move(leyendo);
    co_return !actual.fallo && actual.token == token;
}

QCoro::Task<void> CuentaTertulio::entrarConApple() {
    return entrarCon(apple_ != nullptr, [this]() -> QCoro::Task<QJsonObject> {
        const CredencialApple credencial = co_await apple_->pedirCredencial();
        QJsonObject campos{{QStringLiteral("accion"), QStringLiteral("apple_entrar")},
                           {QStringLiteral("identityToken"), credencial.identityToken},
                           {QStringLiteral("nonce"), credencial.nonce}};
        if (credencial.nombre && !credencial.nombre->isEmpty()) campos.insert(QStringLiteral("nombre"), *credencial.nombre);
        co_return campos;
    });
}

QCoro::Task<void> CuentaTertulio::entrarConGoogle() {
    return entrarCon(google_ != nullptr, [this]() -> QCoro::Task<QJsonObject> {
        QJsonObject campos{{QStringLiteral("accion"), QStringLiteral("google_entrar")}};
        campos.insert(QStringLiteral("idToken"), co_await google_->pedirIdToken());
        co_return campos;
    });
}

QCoro::Task<void> CuentaTertulio::entrarCon(bool conProveedor, std::function<QCoro::Task<QJsonObject>()> credencial) {
    if (!conProveedor) {
        ponerEstado(EstadoCuenta::Fallo{ErrorNube(ErrorNube::SinHacer{}).descripcion()});
        co_return;
    }
    const std::weak_ptr<int> vivo = vivo_;
    ponerEstado(EstadoCuenta::Entrando{});
    std::exception_ptr error;
    try {
        QJsonObject campos = co_await credencial();
        if (vivo.expired()) co_return;
        const QString accion = campos.take(QStringLiteral("accion")).toString();
        QJsonObject parametros = camposAparato();
        for (auto it = campos.begin(); it != campos.end(); ++it) parametros.insert(it.key(), it.value());
        co_await entrar(accion, parametros);
    } catch (const TareaCancelada&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (error && !vivo.expired()) fallo(error);
}

QCoro::Task<void> CuentaTertulio::pedirCodigo(QString correo) {
    const QString accion = QStringLiteral("codigo_pedir");
    const QJsonObject parametros{{QStringLiteral("correo"), correo}, {QStringLiteral("idioma"), CorroLanguage::code()}};
    try {
        co_await cliente_->llamarEnBruto(accion, parametros, false);
    } catch (...) {
        relanzarTraducido(std::current_exception());
    }
}

QCoro::Task<void> CuentaTertulio::entrarConCodigo(QString correo, QString codigo) {
    QJsonObject parametros = camposAparato();
    parametros.insert(QStringLiteral("correo"), correo);
    parametros.insert(QStringLiteral("codigo"), codigo);
    const QString accion = QStringLiteral("codigo_entrar");
    try {
        co_await entrar(accion, parametros);
    } catch (...) {
        relanzarTraducido(std::current_exception());
    }
}

QCoro::Task<void> CuentaTertulio::entrar(QString accion, QJsonObject parametros) {
    const std::weak_ptr<int> vivo = vivo_;
    const RespuestaEntrar respuesta = co_await cliente_->llamar<RespuestaEntrar>(accion, parametros, false);
    if (vivo.expired()) co_return;
    co_await almacen_->guardarSinBloquear(respuesta.licencia);
    if (vivo.expired()) co_return;
    ++sesion_;
    porLeer_ = false;
    ponerUsuarioServidor(respuesta.usuario);
    ponerEstado(EstadoCuenta::Dentro{respuesta.usuario.usuario()});
    co_await refrescarDerecho();
}

QCoro::Task<void> CuentaTertulio::refrescarDerecho() {
    const std::weak_ptr<int> vivo = vivo_;
    const quint64 sesion = sesion_;
    QCoro::Task<LecturaGuardada> leyendo = leerGuardado(almacen_);
    const auto [token, fallo] = co_await std::move(leyendo);
    if (vivo.expired() || sesion != sesion_) co_return;
    if (fallo) {
        // Still unreadable: not signed out, and read again at the next use.
        if (estado_.es<EstadoCuenta::Entrando>() || porLeer_) ponerEstado(EstadoCuenta::Fallo{descripcionDe(fallo)});
        co_return;
    }
    // A store that could not be read at start says now what it holds.
    if (std::exchange(porLeer_, false)) {
        if (!token) {
            olvidar(false);
            co_return;
        }
        aplicarGuardado();
    }
    if (!token) co_return;
    QByteArray cuerpo;
    std::optional<RespuestaYo> yo;
    std::exception_ptr error;
    const QString accion = QStringLiteral("yo");
    try {
        cuerpo = co_await cliente_->llamarEnBruto(accion, {}, true);
        yo = desdeJson<RespuestaYo>(ClienteAPI::cuerpoJson(cuerpo));
    } catch (const TareaCancelada&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    // Signed out, or signed in again, while the answer was on its way: it is not ours to apply.
    if (vivo.expired()) co_return;
    const bool nuestra = co_await sigueSiendo(sesion, token);
    if (vivo.expired() || !nuestra) co_return;
    if (yo) {
        preferencias_.poner(claveUltimoYo, QString::fromUtf8(cuerpo));
        preferencias_.sincronizar();
        aplicar(*yo);
        co_return;
    }
    error = ClienteAPI::traducir(error);
    try {
        std::rethrow_exception(error);
    } catch (const ErrorNube& e) {
        if (e.es<ErrorNube::Licencia>()) {
            olvidar(true);
            co_return;
        }
    } catch (...) {
    }
    if (estado_.es<EstadoCuenta::Entrando>()) ponerEstado(EstadoCuenta::Fallo{descripcionDe(error)});
}

void CuentaTertulio::salir() {
    // The token is read before it is forgotten: known already, it comes at once.
    lanzar(QStringLiteral("cuenta: cerrar la sesión en el servidor"),
           [](std::shared_ptr<ClienteAPI> cliente, std::shared_ptr<AlmacenLicencia> almacen) -> QCoro::Task<void> {
               QCoro::Task<LecturaGuardada> leyendo = leerGuardado(almacen);
               const LecturaGuardada guardada = co_await std::move(leyendo);
               if (!guardada.fallo && guardada.token) co_await revocarSesion(cliente, *guardada.token);
           }(cliente_, almacen_));
    olvidar(true);
}

QCoro::Task<void> CuentaTertulio::borrarCuenta() {
    const std::weak_ptr<int> vivo = vivo_;
    const quint64 sesion = sesion_;
    QCoro::Task<LecturaGuardada> leyendo = leerGuardado(almacen_);
    const LecturaGuardada guardada = co_await std::move(leyendo);
    if (vivo.expired()) co_return;
    const QString accion = QStringLiteral("cuenta_borrar");
    const QJsonObject parametros{{QStringLiteral("confirmar"), true}};
    try {
        co_await cliente_->llamarEnBruto(accion, parametros, true);
    } catch (...) {
        relanzarTraducido(std::current_exception());
    }
    if (vivo.expired() || guardada.fallo) co_return;
    const bool nuestra = co_await sigueSiendo(sesion, guardada.token);
    if (!vivo.expired() && nuestra) olvidar(true);
}

QCoro::Task<CodigoWeb> CuentaTertulio::codigoWeb() {
    const QString accion = QStringLiteral("codigo_web");
    try {
        co_return co_await cliente_->llamar<CodigoWeb>(accion, {}, true);
    } catch (...) {
        relanzarTraducido(std::current_exception());
    }
}

QCoro::Task<void> CuentaTertulio::cambiarAjustes(std::optional<bool> guardarTranscripcion,
                                                 std::optional<QString> idioma, std::optional<QString> nombre) {
    QJsonObject parametros;
    if (guardarTranscripcion) parametros.insert(QStringLiteral("guardarTranscripcion"), *guardarTranscripcion);
    if (idioma) parametros.insert(QStringLiteral("idioma"), *idioma);
    if (nombre) parametros.insert(QStringLiteral("nombre"), primerosGrafemas(nombre->trimmed(), kNombreMaximo));
    const std::weak_ptr<int> vivo = vivo_;
    const quint64 sesion = sesion_;
    QCoro::Task<LecturaGuardada> leyendo = leerGuardado(almacen_);
    const LecturaGuardada guardada = co_await std::move(leyendo);
    if (vivo.expired()) co_return;
    std::optional<RespuestaAjustes> respuesta;
    const QString accion = QStringLiteral("ajustes_cambiar");
    try {
        respuesta = co_await cliente_->llamar<RespuestaAjustes>(accion, parametros, true);
    } catch (...) {
        relanzarTraducido(std::current_exception());
    }
    if (vivo.expired() || guardada.fallo) co_return;
    const bool nuestra = co_await sigueSiendo(sesion, guardada.token);
    if (vivo.expired() || !nuestra) co_return;
    ponerUsuarioServidor(respuesta->usuario);
    ponerEstado(EstadoCuenta::Dentro{respuesta->usuario.usuario()});
}

QCoro::Task<void> CuentaTertulio::revocar(QString aparato) {
    const std::weak_ptr<int> vivo = vivo_;
    const QString accion = QStringLiteral("licencia_revocar");
    const QJsonObject parametros{{QStringLiteral("licenciaId"), aparato}};
    try {
        co_await cliente_->llamarEnBruto(accion, parametros, true);
    } catch (...) {
        relanzarTraducido(std::current_exception());
    }
    if (vivo.expired()) co_return;
    QList<AparatoCuenta> quedan = aparatos_;
    quedan.removeIf([&aparato](const AparatoCuenta& a) { return a.id == aparato; });
    ponerAparatos(std::move(quedan));
}

void CuentaTertulio::aplicar(const RespuestaYo& yo) {
    ponerUsuarioServidor(yo.usuario);
    ponerLicenciaId(yo.licenciaId);
    ponerAparatos(yo.aparatos.value_or(QList<AparatoCuenta>{}));
    ponerEstado(EstadoCuenta::Dentro{yo.usuario.usuario()});
}

void CuentaTertulio::olvidar(bool borrarLicencia) {
    if (borrarLicencia) lanzar(QStringLiteral("cuenta: borrar la sesión guardada"), quitarLicencia(almacen_));
    porLeer_ = false;
    preferencias_.quitar(claveUltimoYo);
    preferencias_.sincronizar();
    ++sesion_;
    ponerEstado(EstadoCuenta::SinEntrar{});
    ponerUsuarioServidor(std::nullopt);
    ponerAparatos({});
    ponerLicenciaId(std::nullopt);
}

void CuentaTertulio::fallo(std::exception_ptr error) {
    error = ClienteAPI::traducir(error);
    try {
        std::rethrow_exception(error);
    } catch (const ErrorNube& e) {
        if (e.es<ErrorNube::Cancelado>()) {
            ponerEstado(EstadoCuenta::SinEntrar{});
            return;
        }
    } catch (...) {
    }
    ponerEstado(EstadoCuenta::Fallo{descripcionDe(error)});
}

void CuentaTertulio::ponerEstado(EstadoCuenta nuevo) {
    if (nuevo == estado_) return;
    estado_ = std::move(nuevo);
    Q_EMIT estadoCambiado();
}

void CuentaTertulio::ponerUsuarioServidor(std::optional<UsuarioServidor> nuevo) {
    if (nuevo == usuarioServidor_) return;
    usuarioServidor_ = std::move(nuevo);
    Q_EMIT usuarioServidorCambiado();
}

void CuentaTertulio::ponerAparatos(QList<AparatoCuenta> nuevos) {
    if (nuevos == aparatos_) return;
    aparatos_ = std::move(nuevos);
    Q_EMIT aparatosCambiados();
}

void CuentaTertulio::ponerLicenciaId(std::optional<QString> nuevo) {
    if (nuevo == licenciaId_) return;
    licenciaId_ = std::move(nuevo);
    Q_EMIT licenciaIdCambiada();
}

}  // namespace corro
