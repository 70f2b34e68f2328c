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

DescargaAparte::Resultado DescargaAparte::bajar(const QUrl& url, const QString& ruta, qint64 longitud,
                                                const std::function<void(qint64)>& alRecibir,
                                                std::shared_ptr<const std::atomic<bool>> cancelada) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se escribe ") + ruta);
    // Declared before the reply, which it owns: the reply goes first.
    QNetworkAccessManager red;
    RespuestaActualizacion r = pedirActualizacion(&red, url);
    QNetworkReply* respuesta = r.get();
    QCryptographicHash suma(QCryptographicHash::Sha256);
    qint64 recibidos = 0;
    bool escrito = true;
    bool abandonada = false;
    const auto leer = [&] {
        const QByteArray bloque = respuesta->readAll();
        if (bloque.isEmpty()) return;
        recibidos += bloque.size();
        // More than the signed length is already wrong: stop instead of filling the disk.
        if (recibidos > longitud || cancelada->load()) {
            abandonada = cancelada->load();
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
    if (!respuesta->isFinished()) bucle.exec();
    // What arrived with the end itself.
    if (!abandonada && recibidos <= longitud) leer();

    if (abandonada) throw ErrorActualizacion(Tipo::descargaIncompleta, QStringLiteral("descarga abandonada"));
    if (recibidos > longitud) throw ErrorActualizacion(Tipo::alterada, QStringLiteral("más bytes de los firmados"));
    comprobarRespuestaActualizacion(*respuesta);
    if (!escrito || !archivo.flush()) throw ErrorActualizacion(Tipo::disco, QStringLiteral("no se escribe ") + ruta);
    archivo.close();
    return {recibidos, suma.result().toHex()};
}

}  // namespace tertulio
