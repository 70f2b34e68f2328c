#include "CorroCloud/ClienteAPI.h"

#include "CorroCloud/EnvioUnico.h"
#include "CorroCloud/RespuestaRed.h"
#include "CorroCloud/SinRespuesta.h"
#include "CorroCore/CorroLanguage.h"
#include "CorroCore/json/ErrorJson.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>
#include <cmath>

namespace corro {

namespace {

// Qt writes NaN and infinities as null; the server must never get a number other than the one
// the caller meant, so such parameters fail the call before anything is sent.
void comprobarNumeros(const QJsonValue& valor) {
    if (valor.isDouble() && !std::isfinite(valor.toDouble())) {
        throw ErrorJson(QStringLiteral("número no válido en los parámetros"));
    }
    if (valor.isArray()) {
        for (const QJsonValue& elemento : valor.toArray()) comprobarNumeros(elemento);
    } else if (valor.isObject()) {
        for (const QJsonValue& elemento : valor.toObject()) comprobarNumeros(elemento);
    }
}

std::optional<double> leerRetryAfter(const QNetworkReply& respuesta) {
    if (!respuesta.hasRawHeader("Retry-After")) return std::nullopt;
    bool ok = false;
    const double segundos = QString::fromLatin1(respuesta.rawHeader("Retry-After")).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(segundos)) return std::nullopt;
    return segundos;
}

std::chrono::milliseconds aMilisegundos(double segundos) {
    return std::chrono::milliseconds(std::llround(std::max(0.0, segundos) * 1000.0));
}

}  // namespace

ClienteAPI::ClienteAPI(QUrl api, IdentidadApp identidad, std::shared_ptr<AlmacenLicencia> almacen,
                       QNetworkAccessManager* red, PoliticaReintentos reintentos)
    : api_(std::move(api)),
      identidad_(std::move(identidad)),
      almacen_(std::move(almacen)),
      red_(red),
      reintentos_(std::move(reintentos)) {}

QCoro::Task<bool> ClienteAPI::hayLicencia() const {
    const std::optional<QString> token = co_await almacen_->leerSinBloquear();
    co_return token.has_value();
}

void ClienteAPI::alPerderLicencia(std::function<void()> gancho) {
    std::lock_guard bloqueo(cerrojo_);
    alPerderLicencia_ = std::move(gancho);
}

QJsonValue ClienteAPI::cuerpoJson(const QByteArray& cuerpo) {
    QJsonParseError error{};
    const QJsonDocument documento = QJsonDocument::fromJson(cuerpo, &error);
    if (error.error != QJsonParseError::NoError) throw ErrorJson(QStringLiteral("respuesta que no es JSON"));
    if (documento.isArray()) return documento.array();
    return documento.object();
}

QCoro::Task<QByteArray> ClienteAPI::llamarEnBruto(QString accion, QJsonObject parametros, bool autenticada,
                                                  std::optional<QString> licencia, Cancelacion cancelacion) {
    parametros.insert(QStringLiteral("action"), accion);
    comprobarNumeros(parametros);
    // QJsonObject keeps its keys sorted, which is the order the server expects.
    const QByteArray cuerpo = QJsonDocument(parametros).toJson(QJsonDocument::Compact);

    QNetworkRequest peticion(api_);
    peticion.setTransferTimeout(int(reintentos_.limitePeticion.count()));
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    peticion.setRawHeader("User-Agent", identidad_.userAgent().toUtf8());
    peticion.setRawHeader("X-Tertulio-Build", identidad_.build.toUtf8());
    peticion.setRawHeader("Accept-Language", CorroLanguage::code().toUtf8());

    std::optional<QString> enviada;
    if (autenticada) {
        enviada = licencia;
        if (!enviada) enviada = co_await almacen_->leerSinBloquear();
        if (!enviada) throw ErrorNube(ErrorNube::SinEntrar{});
        peticion.setRawHeader("Authorization", "Bearer " + enviada->toUtf8());
    }

    const std::string nombre = accion.toStdString();
    for (int intento = 1;; ++intento) {
        RespuestaRed respuesta(enviarUnaVez(*red_, peticion, QByteArrayLiteral("POST"), cuerpo));
        bool cuerpoEnviado = false;
        QObject::connect(respuesta.get(), &QNetworkReply::uploadProgress, respuesta.get(),
                         [&cuerpoEnviado](qint64 enviados, qint64 total) {
                             if (total > 0 && enviados >= total) cuerpoEnviado = true;
                         });
        co_await qCoro(respuesta.get()).waitForFinished();
        cancelacion.comprobar();

        const std::optional<int> statusRecibido = statusDe(*respuesta);
        if (!statusRecibido) {
            // Qt asks for the body again only once it went out: the server may have acted on it.
            cuerpoEnviado = cuerpoEnviado || respuesta->error() == QNetworkReply::ContentReSendError;
            if (cuerpoEnviado && SinRespuesta::noSeRepite(accion)) {
                qCInfo(registroNube, "%s: enviada sin respuesta; no se repite a ciegas", nombre.c_str());
                throw SinRespuesta(accion);
            }
            if (intento >= reintentos_.intentos) {
                qCInfo(registroNube, "%s: sin red tras %d intentos", nombre.c_str(), intento);
                throw ErrorNube(ErrorNube::SinRed{});
            }
            co_await reintentos_.dormir->dormir(aMilisegundos(reintentos_.espera(intento)), cancelacion);
            continue;
        }

        const int status = *statusRecibido;
        const QByteArray recibido = respuesta->readAll();
        if (status == 200) co_return recibido;

        JSONValor::Objeto cuerpoError = JSONValor::objetoDe(recibido).value_or(JSONValor::Objeto{});
        const std::optional<double> retryAfter = leerRetryAfter(*respuesta);
        const QString codigo = cuerpoError.value(QStringLiteral("error")).texto().value_or(QString());
        qCInfo(registroNube, "%s: %d %s", nombre.c_str(), status, qUtf8Printable(codigo));

        RespuestaError error(status, codigo, cuerpoError, retryAfter);
        const bool reintentable = status == 500 || status == 502 || status == 503 || status == 504 ||
                                  (status == 429 && codigo != QLatin1String("tope"));
        if (status == 401 && codigo == QLatin1String("licencia")) {
            co_await licenciaPerdida(enviada);
            throw ErrorNube(ErrorNube::Licencia{});
        }
        if (!reintentable || intento >= reintentos_.intentos) throw error;

        std::optional<double> explicita = retryAfter;
        if (!explicita) explicita = cuerpoError.value(QStringLiteral("reintentarEn")).numero();
        if (explicita && *explicita > reintentos_.esperaMaxima) throw error;
        const double espera = explicita ? *explicita : reintentos_.espera(intento);
        co_await reintentos_.dormir->dormir(aMilisegundos(espera), cancelacion);
    }
}

QCoro::Task<void> ClienteAPI::licenciaPerdida(std::optional<QString> enviada) {
    // Only the session that was refused is forgotten: another sign-in may have replaced it.
    if (!enviada) co_return;
    std::optional<QString> guardada;
    try {
        guardada = co_await almacen_->leerSinBloquear();
    } catch (...) {
        // A store that cannot be read now cannot say the refused session is still its own.
        co_return;
    }
    if (guardada != enviada) co_return;
    try {
        co_await almacen_->borrarSinBloquear();
    } catch (...) {
        // The server no longer accepts the token either way; the hook still signs out.
    }
    std::function<void()> gancho;
    {
        std::lock_guard bloqueo(cerrojo_);
        gancho = alPerderLicencia_;
    }
    if (gancho) gancho();
}

}  // namespace corro
