// ClienteAPI::traducir: the server's status and code to the error the application understands.
#include "CorroCloud/ClienteAPI.h"

#include "CorroCore/json/ErrorJson.h"

#include "CorroCore/json/FechaISO.h"

#include <cmath>

namespace corro {

namespace {

std::optional<QDateTime> momentoDelTope(const RespuestaError& respuesta, const QDateTime& ahora) {
    const JSONValor reintentarEn = respuesta.cuerpo.value(QStringLiteral("reintentarEn"));
    if (auto segundos = reintentarEn.numero()) return ahora.addMSecs(qint64(std::llround(*segundos * 1000.0)));
    if (auto texto = reintentarEn.texto()) {
        try {
            return json::leerFechaISO(*texto);
        } catch (const ErrorJson&) {
            // Not a date the server should send: the header's wait, if any, decides.
        }
    }
    if (respuesta.retryAfter) return ahora.addMSecs(qint64(std::llround(*respuesta.retryAfter * 1000.0)));
    return std::nullopt;
}

}  // namespace

ErrorNube ClienteAPI::traducir(const RespuestaError& respuesta, const QDateTime& ahora) {
    const QString& codigo = respuesta.codigo;
    switch (respuesta.status) {
    case 400:
        if (codigo == QLatin1String("correo_desechable")) return ErrorNube::CorreoDesechable{};
        if (codigo == QLatin1String("codigo")) return ErrorNube::CodigoMal{};
        break;
    case 401:
        if (codigo == QLatin1String("codigo_mal")) {
            return ErrorNube::CodigoMal{respuesta.cuerpo.value(QStringLiteral("motivo")).texto()};
        }
        if (codigo == QLatin1String("token")) return ErrorNube::Token{};
        break;
    case 404:
        return ErrorNube::NoExiste{};
    case 409:
        if (codigo == QLatin1String("no_lista")) return ErrorNube::NoLista{};
        if (codigo == QLatin1String("estado")) return ErrorNube::Estado{};
        if (codigo == QLatin1String("cuenta_unida")) return ErrorNube::CuentaUnida{};
        return ErrorNube::Rechazado{codigo};
    case 422:
        return ErrorNube::Vacia{};
    case 426:
        return ErrorNube::Actualizar{};
    case 429:
        return ErrorNube::Tope{respuesta.cuerpo.value(QStringLiteral("tope")).texto(), momentoDelTope(respuesta, ahora)};
    case 502:
    case 504:
        return ErrorNube::SinRed{};
    default:
        break;
    }
    return ErrorNube::Servidor{codigo.isEmpty() ? QStringLiteral("http_%1").arg(respuesta.status) : codigo};
}

std::exception_ptr ClienteAPI::traducir(std::exception_ptr fallo, const QDateTime& ahora) {
    try {
        if (fallo) std::rethrow_exception(fallo);
    } catch (const RespuestaError& respuesta) {
        return std::make_exception_ptr(traducir(respuesta, ahora));
    } catch (...) {
    }
    return fallo;
}

}  // namespace corro
