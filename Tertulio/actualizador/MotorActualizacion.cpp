#include "Tertulio/actualizador/MotorActualizacion.h"

#include "CorroCore/asincronia/Aparte.h"
#include "CorroCloud/Servidor.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Tertulio/actualizador/Bitacora.h"
#include "Tertulio/actualizador/Desempaquetado.h"
#include "Tertulio/actualizador/ListaActualizaciones.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>


namespace tertulio {

using corro::ErrorActualizacion;
using Tipo = ErrorActualizacion::Tipo;

namespace {

using Respuesta = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)>;

// Set on a reply whose redirect was refused.
constexpr char kRedireccionRechazada[] = "tertulio_redireccion_rechazada";

Respuesta pedir(QNetworkAccessManager* red, const QUrl& url) {
    // Only over https (or to this machine): the signature protects the bytes, this their privacy.
    if (!corro::Servidor::esSegura(url)) throw ErrorActualizacion(Tipo::listaIlegible, QStringLiteral("dirección insegura"));
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Every hop is held to the same rule as the first address.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    peticion.setTransferTimeout(int(MotorActualizacion::esperaRed.count()));
    QNetworkReply* r = red->get(peticion);
    QObject::connect(r, &QNetworkReply::redirected, r, [r](const QUrl& destino) {
        if (corro::Servidor::esSegura(destino)) {
            Q_EMIT r->redirectAllowed();
            return;
        }
        r->setProperty(kRedireccionRechazada, destino.toString());
        r->abort();
    });
    return Respuesta(r, [](QNetworkReply* x) { x->deleteLater(); });
}

void comprobarRespuesta(QNetworkReply& r) {
    const QVariant rechazada = r.property(kRedireccionRechazada);
    if (rechazada.isValid())
        throw ErrorActualizacion(Tipo::sinRed, r.url().toString() + QStringLiteral(": redirige a una dirección insegura, ") +
                                                   rechazada.toString());
    const int status = r.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r.error() != QNetworkReply::NoError || status != 200)
        throw ErrorActualizacion(Tipo::sinRed, r.url().toString() + QStringLiteral(": ") + r.errorString());
}

}  // namespace

MotorActualizacion::MotorActualizacion(ConductorMotor& conductor, Config config, QObject* parent)
    : QObject(parent), conductor_(conductor), config_(std::move(config)) {}

MotorActualizacion::~MotorActualizacion() { diario_.cancelar(); }

void MotorActualizacion::arrancar() {
    if (!config_.red || !config_.lista.isValid())
        throw ErrorActualizacion(Tipo::listaIlegible, QStringLiteral("sin dirección de la lista"));
    corro::lanzar(QStringLiteral("buscar actualizaciones cada día"), diario(QPointer(this), config_.dormidor, diario_));
}

QCoro::Task<void> MotorActualizacion::diario(QPointer<MotorActualizacion> yo, std::shared_ptr<corro::Dormidor> dormidor,
                                             corro::Cancelacion cancelacion) {
    for (;;) {
        co_await dormidor->dormir(intervalo, cancelacion);
        if (!yo) co_return;
        yo->comprobar(false);
    }
}

void MotorActualizacion::comprobar(bool visible) {
    if (ocupado_) return;
    ocupado_ = true;
    corro::lanzar(QStringLiteral("buscar una actualización"), ronda(visible));
}

QCoro::Task<void> MotorActualizacion::ronda(bool visible) {
    const QPointer<MotorActualizacion> yo(this);
    std::exception_ptr fallo;
    try {
        co_await instalarSiToca(visible);
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!yo) co_return;
    ocupado_ = false;
    QDir(config_.instalacion.preparacion()).removeRecursively();
    if (!fallo) co_return;
    try {
        std::rethrow_exception(fallo);
    } catch (const ErrorActualizacion& e) {
        apuntarActualizacion(QStringLiteral("fallida: ") + QString::fromUtf8(e.what()));
        conductor_.error(e);
    } catch (const std::exception& e) {
        apuntarActualizacion(QStringLiteral("fallida: ") + QString::fromUtf8(e.what()));
        conductor_.error(ErrorActualizacion(Tipo::disco, QString::fromUtf8(e.what())));
    }
}

ConductorMotor::Respuesta MotorActualizacion::preguntar(
    const std::function<void(const ConductorMotor::Responder&)>& pregunta) {
    auto respuesta = ConductorMotor::Respuesta::descartar;
    pregunta([&](ConductorMotor::Respuesta r) { respuesta = r; });
    return respuesta;
}

QCoro::Task<void> MotorActualizacion::instalarSiToca(bool visible) {
    const QPointer<MotorActualizacion> yo(this);
    if (visible) conductor_.comprobacionIniciada();
    const QByteArray json = co_await bajarLista();
    if (!yo) co_return;
    const std::optional<ElementoActualizacion> elemento =
        ListaActualizaciones::mejor(ListaActualizaciones::leer(json, config_.clave), config_.buildInstalada);
    if (!elemento) {
        apuntarActualizacion(QStringLiteral("no hay versión nueva"));
        conductor_.sinActualizacion();
        co_return;
    }
    conductor_.validaEncontrada(*elemento);
    if (preguntar([&](const auto& r) { conductor_.encontrada(*elemento, r); }) != ConductorMotor::Respuesta::instalar) {
        apuntarActualizacion(QStringLiteral("la versión %1 queda para más tarde").arg(elemento->build));
        co_return;
    }

    const QString archivo = co_await bajar(*elemento);
    if (!yo) co_return;
    conductor_.extraccionIniciada();
    const QString desempaquetada = config_.instalacion.preparacion() + QLatin1Char('/') + elemento->build + QStringLiteral(".nuevo");
    // A program's archive unpacks to a few times its size; far more is a bomb, not a build.
    const qint64 limite = std::max<qint64>(elemento->longitud, 1) * factorDesempaquetado;
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    QCoro::Task<void> desempaquetado = corro::aparte<void>([archivo, desempaquetada, limite] {
        Desempaquetado::desempaquetar(archivo, desempaquetada, limite);
    });
    co_await std::move(desempaquetado);
    if (!yo) co_return;
    if (preguntar([&](const auto& r) { conductor_.listaParaInstalar(r); }) != ConductorMotor::Respuesta::instalar) {
        apuntarActualizacion(QStringLiteral("la versión %1 no se instala ahora").arg(elemento->build));
        co_return;
    }
    instalar(*elemento, desempaquetada);
}

QCoro::Task<QByteArray> MotorActualizacion::bajarLista() {
    Respuesta r = pedir(config_.red, config_.lista);
    co_await qCoro(r.get()).waitForFinished();
    comprobarRespuesta(*r);
    co_return r->readAll();
}

QCoro::Task<QString> MotorActualizacion::bajar(ElementoActualizacion elemento) {
    const QString carpeta = config_.instalacion.preparacion();
    QDir(carpeta).removeRecursively();
    if (!plataforma::CarpetasXdg::crearPrivada(carpeta))
        throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se crea ") + carpeta);
    const QString ruta = carpeta + QLatin1Char('/') + elemento.build + QStringLiteral(".descarga");
    auto archivo = std::make_shared<QFile>(ruta);
    if (!archivo->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se escribe ") + ruta);

    conductor_.descargaIniciada();
    conductor_.longitudEsperada(quint64(elemento.longitud));
    Respuesta r = pedir(config_.red, elemento.url);
    auto suma = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    auto recibidos = std::make_shared<qint64>(0);
    auto escrito = std::make_shared<bool>(true);
    QNetworkReply* respuesta = r.get();
    const QPointer<MotorActualizacion> yo(this);
    QObject::connect(respuesta, &QNetworkReply::readyRead, respuesta, [=, this] {
        const QByteArray bloque = respuesta->readAll();
        *recibidos += bloque.size();
        // More than the signed length is already wrong: stop instead of filling the disk.
        if (*recibidos > elemento.longitud) {
            respuesta->abort();
            return;
        }
        suma->addData(bloque);
        *escrito = *escrito && archivo->write(bloque) == bloque.size();
        if (yo) conductor_.datosRecibidos(quint64(bloque.size()));
    });
    co_await qCoro(respuesta).waitForFinished();
    if (*recibidos > elemento.longitud)
        throw ErrorActualizacion(Tipo::alterada, QStringLiteral("más bytes de los firmados"));
    comprobarRespuesta(*respuesta);
    if (!*escrito || !archivo->flush()) throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se escribe ") + ruta);
    archivo->close();
    if (*recibidos < elemento.longitud) throw ErrorActualizacion(Tipo::descargaIncompleta, QStringLiteral("faltan bytes"));
    if (suma->result().toHex() != elemento.sha256)
        throw ErrorActualizacion(Tipo::alterada, QStringLiteral("SHA-256 distinto"));
    co_return ruta;
}

void MotorActualizacion::instalar(const ElementoActualizacion& elemento, const QString& desempaquetada) {
    // The driver let it go ahead; a meeting may have started since.
    if (config_.permitido && !config_.permitido()) {
        apuntarActualizacion(QStringLiteral("la versión %1 espera: hay una reunión en marcha").arg(elemento.build));
        conductor_.instalacionDescartada();
        return;
    }
    conductor_.instalando();
    const Instalacion& inst = config_.instalacion;
    inst.colocar(desempaquetada, elemento.build);
    const std::optional<QString> anterior = inst.buildActual();
    // Whatever fails from here leaves the installation as it was: the version that ran stays
    // `actual` and the new folder goes.
    const auto deshacer = [&] {
        if (anterior && inst.buildActual() != anterior) inst.cambiarActual(*anterior);
        QDir(inst.carpeta(elemento.build)).removeRecursively();
    };
    try {
        inst.cambiarActual(elemento.build);
    } catch (...) {
        deshacer();
        throw;
    }
    if (!config_.lanzar(inst.ejecutableActual(), config_.argumentos)) {
        deshacer();
        throw ErrorActualizacion(Tipo::noArranca, QStringLiteral("no arranca ") + elemento.build);
    }
    apuntarActualizacion(QStringLiteral("instalada la versión %1 (%2), antes %3").arg(elemento.build, elemento.version, anterior.value_or(QStringLiteral("ninguna"))));
    inst.quitarViejas(anterior);
    conductor_.instaladaYRelanzada();
    if (config_.salir) config_.salir();
}

}  // namespace tertulio
