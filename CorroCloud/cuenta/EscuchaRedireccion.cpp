#include "CorroCloud/cuenta/EscuchaRedireccion.h"

#include "CorroCore/CorroLanguage.h"

#include <QTcpSocket>
#include <QTimer>

namespace corro {

namespace {

// A browser's request head is far below this; anything longer is not a redirect.
constexpr qsizetype kCabeceraMaxima = 16 * 1024;
// A connection that sends no complete request head in this time is dropped.
constexpr int kEsperaConexionMs = 10000;

void responder(QTcpSocket* conexion, const QByteArray& estado, const QString& texto) {
    const QByteArray cuerpo = "<!doctype html><meta charset=\"utf-8\"><title>Tertulio</title><p>" +
                              texto.toHtmlEscaped().toUtf8() + "</p>";
    conexion->write("HTTP/1.1 " + estado +
                    "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
                    "Content-Length: " +
                    QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo);
    conexion->disconnectFromHost();
}

}  // namespace

EscuchaRedireccion::EscuchaRedireccion(QObject* padre) : QObject(padre) {
    connect(&servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* conexion = servidor_.nextPendingConnection()) atender(conexion);
    });
    servidor_.listen(QHostAddress::LocalHost, 0);
}

QUrl EscuchaRedireccion::direccion() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(servidor_.serverPort());
    return url;
}

void EscuchaRedireccion::cancelar() { terminar(std::nullopt); }

void EscuchaRedireccion::atender(QTcpSocket* conexion) {
    connect(conexion, &QTcpSocket::disconnected, conexion, &QObject::deleteLater);
    QTimer::singleShot(kEsperaConexionMs, conexion, [conexion] { conexion->abort(); });
    connect(conexion, &QTcpSocket::readyRead, this, [this, conexion] {
        const QByteArray leido = conexion->peek(kCabeceraMaxima + 1);
        if (!leido.contains("\r\n\r\n")) {
            if (leido.size() > kCabeceraMaxima) conexion->abort();
            return;
        }
        const QList<QByteArray> linea = leido.left(leido.indexOf("\r\n")).split(' ');
        conexion->readAll();
        if (linea.size() != 3 || linea[0] != "GET" || !linea[2].startsWith("HTTP/1.")) {
            responder(conexion, "400 Bad Request", QString());
            return;
        }
        const QUrl destino = QUrl(QString::fromLatin1(linea[1]), QUrl::StrictMode);
        if (terminada_ || !destino.isValid() || destino.path() != QLatin1String("/")) {
            responder(conexion, "404 Not Found", QString());
            return;
        }
        responder(conexion, "200 OK",
                  CorroLanguage::pick(QStringLiteral("Ya puedes volver a Tertulio y cerrar esta pestaña."),
                                      QStringLiteral("You can go back to Tertulio and close this tab.")));
        QUrl completa = direccion();
        completa.setPath(destino.path());
        completa.setQuery(destino.query(QUrl::FullyEncoded), QUrl::StrictMode);
        terminar(completa);
    });
}

void EscuchaRedireccion::terminar(std::optional<QUrl> redireccion) {
    if (terminada_) return;
    terminada_ = true;
    servidor_.close();
    Q_EMIT terminada(std::move(redireccion));
}

}  // namespace corro
