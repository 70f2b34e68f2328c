#include "Tertulio/actualizador/MotorActualizacion.h"

#include "CorroCore/asincronia/Aparte.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Tertulio/actualizador/Bitacora.h"
#include "Tertulio/actualizador/DescargaAparte.h"
#include "Tertulio/actualizador/Desempaquetado.h"
#include "Tertulio/actualizador/ListaActualizaciones.h"
#include "Tertulio/actualizador/PeticionActualizacion.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tertulio {

using corro::ErrorActualizacion;
using Tipo = ErrorActualizacion::Tipo;


MotorActualizacion::MotorActualizacion(ConductorMotor& conductor, Config config, QObject* parent)
    : QObject(parent), conductor_(conductor), config_(std::move(config)) {}

MotorActualizacion::~MotorActualizacion() {
    diario_.cancelar();
    descarga_.cancelar();
}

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
    const qint64 limite = std::max(elemento->longitud * factorDesempaquetado, desempaquetadoMinimo);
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
    RespuestaActualizacion r = pedirActualizacion(config_.red, config_.lista);
    co_await qCoro(r.get()).waitForFinished();
    comprobarRespuestaActualizacion(*r);
    co_return r->readAll();
}

QCoro::Task<QString> MotorActualizacion::bajar(ElementoActualizacion elemento) {
    const QString carpeta = config_.instalacion.preparacion();
    QDir(carpeta).removeRecursively();
    if (!plataforma::CarpetasXdg::crearPrivada(carpeta))
        throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se crea ") + carpeta);
    const QString ruta = carpeta + QLatin1Char('/') + elemento.build + QStringLiteral(".descarga");

    conductor_.descargaIniciada();
    conductor_.longitudEsperada(quint64(elemento.longitud));
    // The progress comes back to this thread, to an object that lives here for as long as the
    // download may still report; the driver hears it only while this engine exists.
    const std::shared_ptr<QObject> aqui(new QObject, [](QObject* o) { o->deleteLater(); });
    const QPointer<MotorActualizacion> yo(this);
    const auto alRecibir = [aqui, yo](qint64 n) {
        QMetaObject::invokeMethod(
            aqui.get(), [yo, n] { if (yo) yo->conductor_.datosRecibidos(quint64(n)); }, Qt::QueuedConnection);
    };
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    QCoro::Task<DescargaAparte::Resultado> descarga = corro::aparte<DescargaAparte::Resultado>(
        [url = elemento.url, ruta, longitud = elemento.longitud, alRecibir, cancelacion = descarga_] {
            return DescargaAparte::bajar(url, ruta, longitud, alRecibir, cancelacion);
        });
    const DescargaAparte::Resultado bajada = co_await std::move(descarga);
    if (bajada.sha256 != elemento.sha256) {
        // A whole transfer of the wrong archive goes too: nothing but a verified archive stays,
        // also when the engine is gone by now and nobody clears the preparation folder.
        QFile::remove(ruta);
        throw ErrorActualizacion(Tipo::alterada, QStringLiteral("SHA-256 distinto"));
    }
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
