#pragma once

#include "CorroCloud/AlmacenLicencia.h"
#include "CorroCloud/ErrorNube.h"
#include "CorroCloud/IdentidadApp.h"
#include "CorroCloud/PoliticaReintentos.h"
#include "CorroCloud/RegistroNube.h"
#include "CorroCloud/RespuestaError.h"
#include "CorroCore/json/FormasJson.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QNetworkAccessManager;

namespace corro {

// The one client of the service's JSON API: every operation is a POST of one JSON object, the
// operation named under "action", to one endpoint. It adds the identity headers and the session
// token, retries lost connections and busy answers with a capped back-off, handles a lost
// session, and throws every other non-200 answer as a RespuestaError.
//
// Lives on the thread of its network manager (the main thread); any number of calls may run at
// once.
class ClienteAPI {
public:
    ClienteAPI(QUrl api, IdentidadApp identidad, std::shared_ptr<AlmacenLicencia> almacen,
               QNetworkAccessManager* red, PoliticaReintentos reintentos = {});

    const QUrl& api() const { return api_; }
    const IdentidadApp& identidad() const { return identidad_; }
    const PoliticaReintentos& reintentos() const { return reintentos_; }
    // The network manager that also carries the file transfers of the uploads.
    QNetworkAccessManager& red() const { return *red_; }

    // Whether a session token is stored; never holds up the calling thread. Throws when the
    // store cannot be read now.
    QCoro::Task<bool> hayLicencia() const;
    // Called, outside any lock, when the server says the stored session is gone. Replaces the
    // previous hook.
    void alPerderLicencia(std::function<void()> gancho);

    // The raw body of a 200 answer. Throws RespuestaError, ErrorNube (sinEntrar, licencia,
    // sinRed), TareaCancelada, ErrorJson for parameters that are not JSON, or the token store's
    // error when it cannot be read now (an authenticated call is then not made). `licencia` is sent
    // in place of the stored token; an unauthenticated call sends no token at all. The call
    // stops with TareaCancelada once `cancelacion` is cancelled: after an answer, or at once
    // during a back-off wait.
    QCoro::Task<QByteArray> llamarEnBruto(QString accion, QJsonObject parametros, bool autenticada,
                                          std::optional<QString> licencia = std::nullopt,
                                          Cancelacion cancelacion = {});

    // llamarEnBruto, then the body read as T with desdeJson<T>, which throws on a body it cannot
    // use; that becomes ErrorNube::Servidor{"respuesta"}.
    template <typename T>
    QCoro::Task<T> llamar(QString accion, QJsonObject parametros, bool autenticada, Cancelacion cancelacion = {}) {
        const QByteArray cuerpo =
            co_await llamarEnBruto(accion, std::move(parametros), autenticada, std::nullopt, std::move(cancelacion));
        std::optional<T> respuesta;
        try {
            respuesta.emplace(desdeJson<T>(cuerpoJson(cuerpo)));
        } catch (const std::exception&) {
            qCWarning(registroNube, "%s: respuesta que no se entiende", qUtf8Printable(accion));
            throw ErrorNube(ErrorNube::Servidor{QStringLiteral("respuesta")});
        }
        co_return std::move(*respuesta);
    }

    // The error that callers above the server client see: a RespuestaError becomes its ErrorNube
    // case; anything else comes back unchanged.
    static std::exception_ptr traducir(std::exception_ptr fallo,
                                       const QDateTime& ahora = QDateTime::currentDateTimeUtc());
    static ErrorNube traducir(const RespuestaError& respuesta, const QDateTime& ahora);

    // Awaits `tarea` and throws its failure translated.
    template <typename T>
    static QCoro::Task<T> traducido(QCoro::Task<T> tarea) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(tarea);
            } else {
                co_return co_await std::move(tarea);
            }
        } catch (...) {
            std::rethrow_exception(traducir(std::current_exception()));
        }
    }

    // A body as a JSON tree (object or array); throws ErrorJson when it is not JSON.
    static QJsonValue cuerpoJson(const QByteArray& cuerpo);

private:
    QCoro::Task<void> licenciaPerdida(std::optional<QString> enviada);

    QUrl api_;
    IdentidadApp identidad_;
    std::shared_ptr<AlmacenLicencia> almacen_;
    QNetworkAccessManager* red_;
    PoliticaReintentos reintentos_;

    std::mutex cerrojo_;  // guards only the hook
    std::function<void()> alPerderLicencia_;
};

}  // namespace corro
