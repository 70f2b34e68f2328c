#include "Tertulio/actualizador/DescargaAparte.h"

#include "CorroUI/puerta/ErrorActualizacion.h"
#include "Tertulio/actualizador/PeticionActualizacion.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tertulio {

using corro::ErrorActualizacion;
using Tipo = ErrorActualizacion::Tipo;

namespace {

DescargaAparte::Resultado transferir(QFile& archivo, const QUrl& url, qint64 longitud,
                                     const std::function<void(qint64)>& alRecibir,
                                     const corro::Cancelacion& cancelacion) {
    // Declared before the reply, which it owns: the reply goes first.
    QNetworkAccessManager red;
    RespuestaActualizacion r = pedirActualizacion(&red, url);
    QNetworkReply* respuesta = r.get();
    QCryptographicHash suma(QCryptographicHash::Sha256);
    qint64 recibidos = 0;
    bool escrito = true;
    const auto leer = [&] {
        const QByteArray bloque = respuesta->readAll();
        if (bloque.isEmpty()) return;
        recibidos += bloque.size();
        // More than the signed length is already wrong: stop instead of filling the disk.
        if (recibidos > longitud) {
            respuesta->abort();
            return;
        }
        suma.addData(bloque);
        escrito = escrito && archivo.write(bloque) == bloque.size();
        alRecibir(bloque.size());
    };
    QEventLoop bucle;
    QObject::connect(respuesta, &QNetworkReply::readyRead, respuesta, leer);
    QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    {
        // The news reaches this thread as an event, so a server that sends nothing more cannot
        // hold the transfer until its timeout. Withdrawn before the reply goes.
        const corro::Cancelacion::Suscripcion cancelar = cancelacion.alCancelar(
            [respuesta] { QMetaObject::invokeMethod(respuesta, &QNetworkReply::abort, Qt::QueuedConnection); });
        if (!respuesta->isFinished()) bucle.exec();
    }
    if (cancelacion.cancelada()) throw ErrorActualizacion(Tipo::descargaIncompleta, QStringLiteral("descarga abandonada"));
    // What arrived with the end itself.
    if (recibidos <= longitud) leer();

    if (recibidos > longitud) throw ErrorActualizacion(Tipo::alterada, QStringLiteral("más bytes de los firmados"));
    comprobarRespuestaActualizacion(*respuesta);
    // A server that hangs up early may still end the reply without an error.
    if (recibidos < longitud) throw ErrorActualizacion(Tipo::descargaIncompleta, QStringLiteral("faltan bytes"));
    if (!escrito || !archivo.flush()) throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se escribe ") + archivo.fileName());
    archivo.close();
    return {recibidos, suma.result().toHex()};
}

}  // namespace

DescargaAparte::Resultado DescargaAparte::bajar(const QUrl& url, const QString& ruta, qint64 longitud,
                                                const std::function<void(qint64)>& alRecibir,
                                                const corro::Cancelacion& cancelacion) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se escribe ") + ruta);
    try {
        return transferir(archivo, url, longitud, alRecibir, cancelacion);
    } catch (...) {
        // Half an archive is of no use to anyone, and the preparation folder may outlive the engine.
        archivo.remove();
        throw;
    }
}

}  // namespace tertulio
