#include "CorroCloud/cuenta/GoogleNativo.h"

#include "CorroCloud/EnvioUnico.h"
#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/cuenta/AppleNativo.h"
#include "CorroCloud/cuenta/EscuchaRedireccion.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#ifndef TERTULIO_GOOGLE_CLIENT_ID
#define TERTULIO_GOOGLE_CLIENT_ID ""
#endif
#ifndef TERTULIO_GOOGLE_CLIENT_SECRET
#define TERTULIO_GOOGLE_CLIENT_SECRET ""
#endif

namespace corro {

namespace {

QString desafio(const QString& verificador) {
    return QString::fromLatin1(QCryptographicHash::hash(verificador.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The first item named `nombre` with a non-empty value.
std::optional<QString> valorDe(const QUrlQuery& consulta, const QString& nombre) {
    for (const auto& [clave, valor] : consulta.queryItems(QUrl::FullyDecoded)) {
        if (clave == nombre) return valor.isEmpty() ? std::nullopt : std::optional(valor);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> GoogleNativo::configurado(const plataforma::Preferencias& preferencias,
                                                 const QString& deLaCompilacion) {
    const QString id = preferencias.texto(clavePreferencia).value_or(deLaCompilacion);
    if (!id.endsWith(sufijoClienteId)) return std::nullopt;
    return id;
}

QString GoogleNativo::clienteIdDeLaCompilacion() { return QStringLiteral(TERTULIO_GOOGLE_CLIENT_ID); }

std::optional<QString> GoogleNativo::secretoConfigurado(const plataforma::Preferencias& preferencias) {
    const QString secreto = preferencias.texto(clavePreferenciaSecreto).value_or(QStringLiteral(TERTULIO_GOOGLE_CLIENT_SECRET));
    if (secreto.isEmpty()) return std::nullopt;
    return secreto;
}

GoogleNativo::GoogleNativo(QString clienteId, QNetworkAccessManager* red, std::optional<QString> secreto,
                           Puntos puntos, AbrirNavegador abrir, QObject* padre)
    : QObject(padre), clienteId_(std::move(clienteId)), red_(red), secreto_(std::move(secreto)),
      puntos_(std::move(puntos)),
      abrir_(abrir ? std::move(abrir) : AbrirNavegador([](const QUrl& url) { return QDesktopServices::openUrl(url); })) {}

GoogleNativo::~GoogleNativo() = default;

QCoro::Task<QString> GoogleNativo::pedirIdToken() {
    QPointer<GoogleNativo> yo(this);
    const QString verificador = AppleNativo::nonceAleatorio() + AppleNativo::nonceAleatorio();
    const QString estado = AppleNativo::nonceAleatorio();

    // A newer sign-in replaces the one still waiting for its browser.
    if (escucha_) escucha_->cancelar();
    auto* escucha = new EscuchaRedireccion(this);
    escucha_ = escucha;
    if (!escucha->escuchando()) {
        escucha->deleteLater();
        throw ErrorNube(ErrorNube::Token{});
    }
    const QUrl redireccion = escucha->direccion();

    QUrlQuery consulta;
    consulta.setQueryItems({{QStringLiteral("client_id"), clienteId_},
                            {QStringLiteral("redirect_uri"), redireccion.toString(QUrl::FullyEncoded)},
                            {QStringLiteral("response_type"), QStringLiteral("code")},
                            {QStringLiteral("scope"), QStringLiteral("openid email profile")},
                            {QStringLiteral("code_challenge"), desafio(verificador)},
                            {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                            {QStringLiteral("state"), estado}});
    QUrl autorizacion = puntos_.autorizacion;
    autorizacion.setQuery(consulta);

    // Connected before the browser opens: a redirect may arrive before the first wait.
    std::optional<std::optional<QUrl>> llegada;
    connect(escucha, &EscuchaRedireccion::terminada, escucha, [&llegada](std::optional<QUrl> url) { llegada = url; });
    if (!abrir_(autorizacion)) {
        escucha->deleteLater();
        throw ErrorNube(ErrorNube::Token{});
    }
    if (!llegada) co_await qCoro(escucha, &EscuchaRedireccion::terminada, kEsperaNavegador);
    if (!yo) throw ErrorNube(ErrorNube::Cancelado{});
    escucha->cancelar();  // a wait that timed out ends the listener too
    escucha->deleteLater();
    // No address: the wait was replaced by a newer sign-in, or the user never came back.
    if (!llegada || !*llegada) throw ErrorNube(ErrorNube::Cancelado{});

    const QUrlQuery vuelta(**llegada);
    if (valorDe(vuelta, QStringLiteral("state")) != estado) throw ErrorNube(ErrorNube::Token{});
    const std::optional<QString> codigo = valorDe(vuelta, QStringLiteral("code"));
    if (!codigo) throw ErrorNube(ErrorNube::Token{});
    co_return co_await canjear(*codigo, verificador, redireccion);
}

QCoro::Task<QString> GoogleNativo::canjear(QString codigo, QString verificador, QUrl redireccion) {
    QUrlQuery cuerpo;
    cuerpo.setQueryItems({{QStringLiteral("code"), codigo},
                          {QStringLiteral("client_id"), clienteId_},
                          {QStringLiteral("redirect_uri"), redireccion.toString(QUrl::FullyEncoded)},
                          {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                          {QStringLiteral("code_verifier"), verificador}});
    if (secreto_) cuerpo.addQueryItem(QStringLiteral("client_secret"), *secreto_);

    QNetworkRequest peticion(puntos_.token);
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    peticion.setTransferTimeout(int(std::chrono::milliseconds(kEsperaToken).count()));
    // The code is good for one exchange only: the request goes out once.
    std::unique_ptr<QNetworkReply> respuesta(
        enviarUnaVez(*red_, peticion, QByteArrayLiteral("POST"), cuerpo.query(QUrl::FullyEncoded).toUtf8()));
    co_await qCoro(respuesta.get()).waitForFinished(kEsperaToken);

    const QVariant status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw ErrorNube(ErrorNube::SinRed{});
    if (status.toInt() != 200) throw ErrorNube(ErrorNube::Token{});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(respuesta->readAll(), &error);
    const QJsonValue idToken = doc.object().value(QStringLiteral("id_token"));
    // As the exchange's other unusable outcomes: an answer without a readable token.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !idToken.isString())
        throw ErrorNube(ErrorNube::SinRed{});
    co_return idToken.toString();
}

}  // namespace corro
