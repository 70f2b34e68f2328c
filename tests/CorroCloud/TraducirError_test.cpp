#include "CorroCloud/ClienteAPI.h"
#include "CorroCore/asincronia/Cancelacion.h"

#include <gmock/gmock.h>

#include <QJsonObject>

using namespace corro;

namespace {

RespuestaError respuesta(int status, QJsonObject cuerpo = {}, std::optional<double> retryAfter = std::nullopt) {
    const JSONValor::Objeto objeto = JSONValor::desdeJson(cuerpo).objeto().value_or(JSONValor::Objeto{});
    return RespuestaError(status, objeto.value(QStringLiteral("error")).texto().value_or(QString()), objeto, retryAfter);
}

QJsonObject error(const QString& codigo, QJsonObject extra = {}) {
    extra.insert(QStringLiteral("error"), codigo);
    return extra;
}

TEST(TraducirError, CadaEstadoYCodigoDaSuCaso) {
    const QDateTime ahora = QDateTime::fromString(QStringLiteral("2026-12-14T10:00:00Z"), Qt::ISODate);
    struct Caso {
        const char* nombre;
        RespuestaError entrada;
        ErrorNube esperado;
    };
    const Caso casos[]{
        {"400 correo desechable", respuesta(400, error(QStringLiteral("correo_desechable"))), ErrorNube::CorreoDesechable{}},
        {"400 codigo", respuesta(400, error(QStringLiteral("codigo"))), ErrorNube::CodigoMal{}},
        {"400 otro código", respuesta(400, error(QStringLiteral("correo"))), ErrorNube::Servidor{QStringLiteral("correo")}},
        {"401 codigo_mal caducado", respuesta(401, error(QStringLiteral("codigo_mal"), {{QStringLiteral("motivo"), QStringLiteral("expired")}})),
         ErrorNube::CodigoMal{QStringLiteral("expired")}},
        {"401 codigo_mal sin motivo", respuesta(401, error(QStringLiteral("codigo_mal"))), ErrorNube::CodigoMal{}},
        {"401 codigo_mal con motivo numérico", respuesta(401, error(QStringLiteral("codigo_mal"), {{QStringLiteral("motivo"), 3}})),
         ErrorNube::CodigoMal{}},
        {"401 token", respuesta(401, error(QStringLiteral("token"))), ErrorNube::Token{}},
        {"401 otro código", respuesta(401, error(QStringLiteral("firma"))), ErrorNube::Servidor{QStringLiteral("firma")}},
        {"401 sin código", respuesta(401), ErrorNube::Servidor{QStringLiteral("http_401")}},
        {"403", respuesta(403), ErrorNube::Servidor{QStringLiteral("http_403")}},
        {"404 cualquiera", respuesta(404, error(QStringLiteral("x"))), ErrorNube::NoExiste{}},
        {"409 no_lista", respuesta(409, error(QStringLiteral("no_lista"))), ErrorNube::NoLista{}},
        {"409 estado", respuesta(409, error(QStringLiteral("estado"))), ErrorNube::Estado{}},
        {"409 cuenta_unida", respuesta(409, error(QStringLiteral("cuenta_unida"))), ErrorNube::CuentaUnida{}},
        {"409 sin error", respuesta(409), ErrorNube::Rechazado{QString()}},
        {"409 Estado en mayúscula", respuesta(409, error(QStringLiteral("Estado"))), ErrorNube::Rechazado{QStringLiteral("Estado")}},
        {"422", respuesta(422), ErrorNube::Vacia{}},
        {"426", respuesta(426), ErrorNube::Actualizar{}},
        {"429 con reintentarEn en segundos",
         respuesta(429, error(QStringLiteral("tope"), {{QStringLiteral("tope"), QStringLiteral("segundosReunion")}, {QStringLiteral("reintentarEn"), 3600}})),
         ErrorNube::Tope{QStringLiteral("segundosReunion"), ahora.addSecs(3600)}},
        {"429 con fecha con fracciones",
         respuesta(429, {{QStringLiteral("reintentarEn"), QStringLiteral("2026-12-15T08:30:00.250Z")}}),
         ErrorNube::Tope{std::nullopt, QDateTime::fromString(QStringLiteral("2026-12-15T08:30:00.250Z"), Qt::ISODateWithMs)}},
        {"429 con fecha ilegible y Retry-After",
         respuesta(429, {{QStringLiteral("reintentarEn"), QStringLiteral("mañana")}}, 120.0),
         ErrorNube::Tope{std::nullopt, ahora.addSecs(120)}},
        {"429 con fecha sin hora y sin Retry-After", respuesta(429, {{QStringLiteral("reintentarEn"), QStringLiteral("2026-12-15")}}),
         ErrorNube::Tope{std::nullopt, std::nullopt}},
        {"429 con tope numérico", respuesta(429, {{QStringLiteral("tope"), 4}}), ErrorNube::Tope{std::nullopt, std::nullopt}},
        {"500 sin JSON", respuesta(500), ErrorNube::Servidor{QStringLiteral("http_500")}},
        {"502", respuesta(502), ErrorNube::SinRed{}},
        {"503 con código", respuesta(503, error(QStringLiteral("mantenimiento"))), ErrorNube::Servidor{QStringLiteral("mantenimiento")}},
        {"504", respuesta(504, error(QStringLiteral("x"))), ErrorNube::SinRed{}},
        {"no HTTP", respuesta(0), ErrorNube::Servidor{QStringLiteral("http_0")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(ClienteAPI::traducir(caso.entrada, ahora), caso.esperado);
    }
}

TEST(TraducirError, LoQueNoEsUnaRespuestaPasaIgual) {
    const auto sinRed = std::make_exception_ptr(ErrorNube(ErrorNube::SinRed{}));
    EXPECT_EQ(ClienteAPI::traducir(sinRed), sinRed);
    const auto cancelada = std::make_exception_ptr(TareaCancelada{});
    EXPECT_EQ(ClienteAPI::traducir(cancelada), cancelada);
    const auto traducido = ClienteAPI::traducir(std::make_exception_ptr(respuesta(422)));
    EXPECT_THROW(
        try { std::rethrow_exception(traducido); } catch (const ErrorNube& e) {
            EXPECT_EQ(e, ErrorNube(ErrorNube::Vacia{}));
            throw;
        },
        ErrorNube);
}

}  // namespace
