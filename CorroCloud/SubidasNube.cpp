// The upload cycle of NubeTertulio: ask for an address, send the file there, confirm.
#include "CorroCloud/NubeTertulio.h"

#include "CorroCloud/CarpetaReunion.h"
#include "CorroCloud/EnvioUnico.h"
#include "CorroCloud/RespuestaRed.h"
#include "CorroCloud/Servidor.h"
#include "CorroCore/json/Primitivas.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cmath>

namespace corro {

namespace {

const QString codigoTopeReunion = QStringLiteral("segundosReunion");

double redondear(double valor, double escala) { return std::round(valor * escala) / escala; }

std::optional<QByteArray> leerFichero(const QString& ruta) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return std::nullopt;
    // Mapped where possible: the same bytes are hashed once and sent by every cycle.
    const qint64 tamano = fichero.size();
    if (uchar* mapa = fichero.map(0, tamano)) {
        QByteArray datos(reinterpret_cast<const char*>(mapa), tamano);
        fichero.unmap(mapa);
        return datos;
    }
    QByteArray datos = fichero.readAll();
    if (fichero.error() != QFileDevice::NoError) return std::nullopt;
    return datos;
}

// Header fields the server may not dictate: they belong to the connection, carry credentials,
// or describe the body this client sends itself.
bool cabeceraPermitida(const QString& nombre, const QString& valor) {
    static const QStringList prohibidas{
        QStringLiteral("host"),           QStringLiteral("authorization"), QStringLiteral("proxy-authorization"),
        QStringLiteral("cookie"),         QStringLiteral("cookie2"),       QStringLiteral("connection"),
        QStringLiteral("keep-alive"),     QStringLiteral("proxy-connection"), QStringLiteral("te"),
        QStringLiteral("trailer"),        QStringLiteral("transfer-encoding"), QStringLiteral("upgrade"),
        QStringLiteral("content-length"), QStringLiteral("expect")};
    const auto ilegal = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0); };
    return !nombre.isEmpty() && !prohibidas.contains(nombre.toLower()) &&
           std::none_of(nombre.begin(), nombre.end(), ilegal) && std::none_of(valor.begin(), valor.end(), ilegal);
}

}  // namespace

QCoro::Task<void> NubeTertulio::subir(Trozo trozo) {
    diario_.apuntar(trozo);
    // Chunk paths may come back from saved records on disk: only a chunk file of this meeting's
    // recording folder is ever read and sent.
    if (!CarpetaReunion(diario_.raizTrozos(), trozo.reunion).contiene(trozo.archivo)) {
        throw ErrorNube(ErrorNube::FaltaAudio{});
    }
    const std::optional<QByteArray> datos = leerFichero(trozo.archivo.toLocalFile());
    if (!datos) throw ErrorNube(ErrorNube::FaltaAudio{});
    if (datos->size() > trozoMaximo) throw ErrorNube(ErrorNube::Servidor{QStringLiteral("demasiado_grande")});

    const QString reunionId = json::textoUuid(trozo.reunion);
    const QString pista = texto(trozo.pista);
    const QJsonObject campos{{QStringLiteral("reunionId"), reunionId},
                             {QStringLiteral("pista"), pista},
                             {QStringLiteral("indice"), trozo.indice},
                             {QStringLiteral("segundos"), redondear(trozo.segundos, 1000)},
                             {QStringLiteral("bytes"), qint64(datos->size())},
                             {QStringLiteral("sha256"), sha256(*datos)}};
    const QJsonObject listo{{QStringLiteral("reunionId"), reunionId},
                            {QStringLiteral("pista"), pista},
                            {QStringLiteral("indice"), trozo.indice}};
    bool rechazadoPorTope = false;
    try {
        co_await subirFichero(*datos, QStringLiteral("trozo_url"), campos, QStringLiteral("trozo_listo"), listo);
    } catch (const ErrorNube& error) {
        const auto* tope = error.como<ErrorNube::Tope>();
        if (!tope || tope->codigo != codigoTopeReunion) throw;
        rechazadoPorTope = true;
    }
    const QString id = trozo.id();
    if (rechazadoPorTope) {
        diario_.cambiar(trozo.reunion, [&](DiarioSubidas::Entrada& e) {
            if (!e.fueraDelTope) e.fueraDelTope.emplace();
            e.fueraDelTope->insert(id);
        });
        // The server's retry time concerns its own clock of the meeting; it is not passed on.
        throw ErrorNube(ErrorNube::Tope{codigoTopeReunion, std::nullopt});
    }
    diario_.cambiar(trozo.reunion, [&](DiarioSubidas::Entrada& e) {
        if (e.fueraDelTope) e.fueraDelTope->remove(id);
    });
    trozo.subido = true;
    diario_.apuntar(trozo);
}

QCoro::Task<void> NubeTertulio::subirCaptura(QUrl archivo, QUuid reunion, qint64 indice, double segundo) {
    diario_.apuntar(DiarioSubidas::Captura{indice, archivo, segundo, false}, reunion);
    const std::optional<QByteArray> datos = archivo.isLocalFile() ? leerFichero(archivo.toLocalFile()) : std::nullopt;
    if (!datos) throw ErrorNube(ErrorNube::FaltaAudio{});
    if (datos->size() > capturaMaxima) throw ErrorNube(ErrorNube::Servidor{QStringLiteral("demasiado_grande")});

    const QString extension = QFileInfo(archivo.path()).suffix().toLower();
    const bool jpeg = extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
    const QString reunionId = json::textoUuid(reunion);
    const QJsonObject campos{{QStringLiteral("reunionId"), reunionId},
                             {QStringLiteral("indice"), indice},
                             {QStringLiteral("segundo"), redondear(segundo, 10)},
                             {QStringLiteral("bytes"), qint64(datos->size())},
                             {QStringLiteral("sha256"), sha256(*datos)},
                             {QStringLiteral("tipo"), jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")}};
    const QJsonObject listo{{QStringLiteral("reunionId"), reunionId}, {QStringLiteral("indice"), indice}};
    co_await subirFichero(*datos, QStringLiteral("captura_url"), campos, QStringLiteral("captura_lista"), listo);
    diario_.apuntar(DiarioSubidas::Captura{indice, archivo, segundo, true}, reunion);
}

QCoro::Task<void> NubeTertulio::subirFichero(QByteArray datos, QString pedir, QJsonObject campos, QString confirmar,
                                             QJsonObject listo) {
    for (int ciclo = 1;; ++ciclo) {
        const RespuestaSubida destino = co_await llamar<RespuestaSubida>(pedir, campos);
        if (destino.yaSubido.value_or(false)) co_return;

        const QUrl direccion(destino.url.value_or(QString()), QUrl::StrictMode);
        const QString metodo = destino.metodo.value_or(QStringLiteral("PUT")).toUpper();
        // The server names where the file goes and how, but never anything but a plain upload
        // to a safe address: the file is the user's recording.
        if (!destino.url || !direccion.isValid() || !Servidor::esSegura(direccion) ||
            (metodo != QLatin1String("PUT") && metodo != QLatin1String("POST"))) {
            throw ErrorNube(ErrorNube::Servidor{QStringLiteral("url")});
        }

        bool enviado = true;
        try {
            co_await put(datos, direccion, metodo, destino.cabeceras.value_or(QMap<QString, QString>()));
        } catch (const ErrorNube&) {
            if (ciclo == ciclosSubida) throw;
            enviado = false;
        }
        if (!enviado) continue;

        try {
            co_await cliente_.llamarEnBruto(confirmar, listo, true);
            co_return;
        } catch (const RespuestaError& respuesta) {
            const bool repetir = respuesta.status == 409 &&
                                 (respuesta.codigo == QLatin1String("falta") || respuesta.codigo == QLatin1String("tamano"));
            if (!repetir) throw ClienteAPI::traducir(respuesta, QDateTime::currentDateTimeUtc());
            if (ciclo == ciclosSubida) throw ErrorNube(ErrorNube::Rechazado{respuesta.codigo});
        }
    }
}

QCoro::Task<void> NubeTertulio::put(QByteArray datos, QUrl direccion, QString metodo, QMap<QString, QString> cabeceras) {
    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(int(cliente_.reintentos().limiteTransferencia.count()));
    for (auto it = cabeceras.cbegin(); it != cabeceras.cend(); ++it) {
        if (cabeceraPermitida(it.key(), it.value())) peticion.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    RespuestaRed respuesta(enviarUnaVez(cliente_.red(), peticion, metodo.toLatin1(), std::move(datos)));
    co_await qCoro(respuesta.get()).waitForFinished();

    const std::optional<int> recibido = statusDe(*respuesta);
    if (!recibido) throw ErrorNube(ErrorNube::SinRed{});
    const int status = *recibido;
    if (status >= 200 && status <= 299) co_return;
    qCInfo(registroNube, "PUT de subida: %d", status);
    throw ErrorNube(ErrorNube::Rechazado{QStringLiteral("put_%1").arg(status)});
}

}  // namespace corro
