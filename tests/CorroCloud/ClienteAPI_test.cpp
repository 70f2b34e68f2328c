#include "EntornoNube.h"

#include "CorroCloud/SinRespuesta.h"
#include "CorroCore/CorroLanguage.h"
#include "CorroCore/json/ErrorJson.h"
#include "tests/fixtures/Esperar.h"

#include <gmock/gmock.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <variant>

using namespace corro;
using namespace pruebas;
using namespace std::chrono_literals;

namespace {

// An answer the client does not understand as the type asked for.
struct Eco {
    bool ok = false;
};

}  // namespace

template <>
Eco corro::desdeJson<Eco>(const QJsonValue& valor) {
    const QJsonValue ok = valor.toObject().value(QStringLiteral("ok"));
    if (!ok.isBool()) throw ErrorJson(QStringLiteral("sin ok"));
    return {ok.toBool()};
}

namespace {

// What a call ended with: the body, or the error as callers see it after translation.
using Desenlace = std::variant<QByteArray, ErrorNube>;

Desenlace desenlace(EntornoNube& e, bool autenticada = true) {
    try {
        return esperar(ClienteAPI::traducido(e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, autenticada)));
    } catch (const ErrorNube& error) {
        return error;
    }
}

TEST(ClienteAPI, EnviaElCuerpoConClavesOrdenadasYLasCabecerasDeIdentidad) {
    EntornoNube e;
    e.servidor.encolar(QStringLiteral("eco"), RespuestaGuion::json(200, {{QStringLiteral("ok"), true}}));
    const QJsonObject parametros{{QStringLiteral("zeta"), 1},
                                 {QStringLiteral("alfa"), QStringLiteral("«Reunión» \"uno\"")},
                                 {QStringLiteral("action"), QStringLiteral("otra")},
                                 {QStringLiteral("medio"), QJsonObject{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}}}};
    const QByteArray cuerpo = esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), parametros, true));

    EXPECT_EQ(cuerpo, R"({"ok":true})");
    ASSERT_EQ(e.servidor.peticiones().size(), 1);
    const PeticionRecibida& p = e.servidor.peticiones().front();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.ruta, QStringLiteral("/api/app"));
    EXPECT_EQ(QString::fromUtf8(p.cuerpo),
              QStringLiteral(R"({"action":"eco","alfa":"«Reunión» \"uno\"","medio":{"a":1,"b":2},"zeta":1})"));
    EXPECT_EQ(p.cabecera("Content-Type"), "application/json");
    EXPECT_EQ(p.cabecera("X-Tertulio-Build"), "212");
    EXPECT_EQ(p.cabecera("Accept-Language"), CorroLanguage::code().toUtf8());
    EXPECT_EQ(p.cabecera("Authorization"), "Bearer " + licenciaPrueba.toUtf8());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Tertulio/1\.4 \(212; Linux \d+\.\d+; web\)$)"))
                    .match(QString::fromUtf8(p.cabecera("User-Agent")))
                    .hasMatch())
        << p.cabecera("User-Agent").toStdString();
}

TEST(ClienteAPI, ElTokenSoloViajaEnLasLlamadasAutenticadas) {
    EntornoNube e;
    e.servidor.exigirLicencia({});
    esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, false, QStringLiteral("otra")));
    esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, true, QStringLiteral("otra")));
    ASSERT_EQ(e.servidor.peticiones().size(), 2);
    EXPECT_FALSE(e.servidor.peticiones()[0].tieneCabecera("Authorization"));
    EXPECT_EQ(e.servidor.peticiones()[1].cabecera("Authorization"), "Bearer otra");

    e.almacen->borrar();
    EXPECT_FALSE(esperar(e.cliente.hayLicencia()));
    EXPECT_EQ(std::get<ErrorNube>(desenlace(e)), ErrorNube(ErrorNube::SinEntrar{}));
    EXPECT_EQ(e.servidor.peticiones().size(), 2) << "nothing is sent without a token";
}

TEST(ClienteAPI, ParametrosQueNoSonJsonNoSeEnvian) {
    EntornoNube e;
    const QJsonObject parametros{{QStringLiteral("n"), std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_THROW(esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), parametros, true)), ErrorJson);
    EXPECT_TRUE(e.servidor.peticiones().isEmpty());
}

struct CasoGuion {
    const char* nombre;
    std::vector<RespuestaGuion> respuestas;
    Desenlace esperado;
    std::vector<std::chrono::milliseconds> esperas;
    int peticiones;  // requests the server received
};

TEST(ClienteAPI, ReintentosEsperasYErroresSegunLaRespuesta) {
    const auto ok = RespuestaGuion::json(200, {{QStringLiteral("ok"), true}});
    const QByteArray cuerpoOk = R"({"ok":true})";
    const auto e503 = RespuestaGuion::error(503, {});
    const std::vector<CasoGuion> casos{
        {"503 tres veces y luego bien", {e503, e503, e503, ok}, cuerpoOk, {500ms, 1000ms, 2000ms}, 4},
        {"500 en los cuatro intentos", {RespuestaGuion::error(500, {}), RespuestaGuion::error(500, {}),
                                        RespuestaGuion::error(500, {}), RespuestaGuion::error(500, {})},
         ErrorNube(ErrorNube::Servidor{QStringLiteral("http_500")}), {500ms, 1000ms, 2000ms}, 4},
        {"502 hasta el final es sin red", std::vector<RespuestaGuion>(4, RespuestaGuion::error(502, {})),
         ErrorNube(ErrorNube::SinRed{}), {500ms, 1000ms, 2000ms}, 4},
        {"504 y luego bien", {RespuestaGuion::error(504, {}), ok}, cuerpoOk, {500ms}, 2},
        {"Retry-After 2", {RespuestaGuion::error(503, {}).conCabecera("Retry-After", "2"), ok}, cuerpoOk, {2000ms}, 2},
        {"Retry-After 30 pasa del tope", {RespuestaGuion::error(503, {}).conCabecera("Retry-After", "30"), ok},
         ErrorNube(ErrorNube::Servidor{QStringLiteral("http_503")}), {}, 1},
        {"Retry-After con fecha HTTP usa la espera normal",
         {RespuestaGuion::error(503, {}).conCabecera("Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT"), ok}, cuerpoOk,
         {500ms}, 2},
        {"503 con código propio", {RespuestaGuion::error(503, QStringLiteral("mantenimiento"), {{QStringLiteral("reintentarEn"), 60}})},
         ErrorNube(ErrorNube::Servidor{QStringLiteral("mantenimiento")}), {}, 1},
        {"429 tope no se reintenta", {RespuestaGuion::error(429, QStringLiteral("tope"), {{QStringLiteral("tope"), QStringLiteral("abiertas")}})},
         ErrorNube(ErrorNube::Tope{QStringLiteral("abiertas"), std::nullopt}), {}, 1},
        {"429 con otro código y reintentarEn 5", {RespuestaGuion::error(429, QStringLiteral("ocupado"), {{QStringLiteral("reintentarEn"), 5}}), ok},
         cuerpoOk, {5000ms}, 2},
        {"401 token no es sesión perdida", {RespuestaGuion::error(401, QStringLiteral("token"))}, ErrorNube(ErrorNube::Token{}), {}, 1},
        {"403", {RespuestaGuion::error(403, {})}, ErrorNube(ErrorNube::Servidor{QStringLiteral("http_403")}), {}, 1},
        {"404 con HTML", {RespuestaGuion::texto(404, "<html>no</html>")}, ErrorNube(ErrorNube::NoExiste{}), {}, 1},
        {"409 estado", {RespuestaGuion::error(409, QStringLiteral("estado"))}, ErrorNube(ErrorNube::Estado{}), {}, 1},
        {"409 con error numérico", {RespuestaGuion::json(409, {{QStringLiteral("error"), 7}})},
         ErrorNube(ErrorNube::Rechazado{QString()}), {}, 1},
        {"501 no se reintenta", {RespuestaGuion::error(501, {})}, ErrorNube(ErrorNube::Servidor{QStringLiteral("http_501")}), {}, 1},
        {"201 también es un fallo", {RespuestaGuion::json(201, {})}, ErrorNube(ErrorNube::Servidor{QStringLiteral("http_201")}), {}, 1},
        {"500 en texto plano", {RespuestaGuion::texto(500, "Internal error", "text/plain"), ok}, cuerpoOk, {500ms}, 2},
        {"conexión cerrada siempre", std::vector<RespuestaGuion>(12, RespuestaGuion::cerrada()), ErrorNube(ErrorNube::SinRed{}),
         {500ms, 1000ms, 2000ms}, 4},
        {"conexión cerrada y luego bien", {RespuestaGuion::cerrada(), RespuestaGuion::cerrada(), ok, ok}, cuerpoOk,
         {500ms, 1000ms}, 3},
        {"respuesta cortada a medias", std::vector<RespuestaGuion>(12, RespuestaGuion(ok).cortada()),
         ErrorNube(ErrorNube::SinRed{}), {500ms, 1000ms, 2000ms}, 4},
        {"más lenta que el límite", std::vector<RespuestaGuion>(4, RespuestaGuion(ok).tarde(1500ms)), ErrorNube(ErrorNube::SinRed{}),
         {500ms, 1000ms, 2000ms}, 4},
    };
    for (const CasoGuion& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EntornoNube e;
        for (const RespuestaGuion& r : caso.respuestas) e.servidor.encolar(QStringLiteral("eco"), r);
        const Desenlace obtenido = desenlace(e);
        if (const auto* cuerpo = std::get_if<QByteArray>(&obtenido)) {
            EXPECT_EQ(caso.esperado, obtenido) << "body " << cuerpo->toStdString();
        } else {
            EXPECT_EQ(caso.esperado, obtenido) << "error " << std::get<ErrorNube>(obtenido).what();
        }
        EXPECT_EQ(e.dormidor->esperas, caso.esperas);
        EXPECT_EQ(e.servidor.peticiones().size(), caso.peticiones);
    }
}

TEST(ClienteAPI, LosReintentosRepitenLaMismaPeticion) {
    EntornoNube e;
    e.servidor.encolar(QStringLiteral("eco"), RespuestaGuion::error(503, {}));
    esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), {{QStringLiteral("a"), 1}}, true));
    ASSERT_EQ(e.servidor.peticiones().size(), 2);
    EXPECT_EQ(e.servidor.peticiones()[0].cuerpo, e.servidor.peticiones()[1].cuerpo);
    EXPECT_EQ(e.servidor.peticiones()[0].cabeceras, e.servidor.peticiones()[1].cabeceras);
}

// A request the server must not get twice is not sent again once it went out unanswered: the
// caller hears SinRespuesta (a lost connection to anyone else). A refused connection, before
// anything went out, is retried as always.
TEST(ClienteAPI, LoQueNoSePuedeRepetirNoSeReenviaAciegas) {
    for (const QString& accion : {QStringLiteral("pregunta_responder"), QStringLiteral("codigo_entrar"), QStringLiteral("codigo_pedir"),
                                  QStringLiteral("reunion_reintentar")}) {
        SCOPED_TRACE(accion.toStdString());
        EntornoNube e;
        e.servidor.encolar(accion, RespuestaGuion::cerrada());
        bool sinRespuesta = false;
        try {
            esperar(e.cliente.llamarEnBruto(accion, {}, false));
        } catch (const SinRespuesta& error) {
            sinRespuesta = error == ErrorNube(ErrorNube::SinRed{}) && error.accion() == accion;
        }
        EXPECT_TRUE(sinRespuesta);
        EXPECT_EQ(e.servidor.peticionesDe(accion).size(), 1);
        EXPECT_TRUE(e.dormidor->esperas.empty());
    }
    EXPECT_FALSE(SinRespuesta::noSeRepite(QStringLiteral("acta_guardar")));
}

TEST(ClienteAPI, SesionPerdidaBorraElTokenYAvisaUnaVez) {
    EntornoNube e;
    int avisos = 0;
    e.cliente.alPerderLicencia([&] { ++avisos; });
    e.servidor.encolar(QStringLiteral("eco"), RespuestaGuion::error(401, QStringLiteral("licencia")));
    EXPECT_EQ(std::get<ErrorNube>(desenlace(e)), ErrorNube(ErrorNube::Licencia{}));
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(e.almacen->leer().has_value());
    EXPECT_EQ(e.servidor.peticiones().size(), 1) << "a lost session is not retried";
}

TEST(ClienteAPI, SesionPerdidaDeOtroTokenNoTocaElAlmacen) {
    EntornoNube e;
    int avisos = 0;
    e.cliente.alPerderLicencia([&] { ++avisos; });
    e.servidor.encolar(QStringLiteral("eco"), RespuestaGuion::error(401, QStringLiteral("licencia")));
    EXPECT_THROW(esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, true, QStringLiteral("vieja"))), ErrorNube);
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(e.almacen->leer(), licenciaPrueba);
}

TEST(ClienteAPI, UnFalloConservaEstadoCodigoCuerpoYRetryAfter) {
    EntornoNube e;
    e.servidor.encolar(QStringLiteral("eco"), RespuestaGuion::error(409, QStringLiteral("faltan"), {{QStringLiteral("faltan"), QJsonArray{1}}})
                                                  .conCabecera("Retry-After", "7.5"));
    try {
        esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, true));
        FAIL() << "a 409 must fail";
    } catch (const RespuestaError& r) {
        EXPECT_EQ(r.status, 409);
        EXPECT_EQ(r.codigo, QStringLiteral("faltan"));
        EXPECT_EQ(r.cuerpo.value(QStringLiteral("faltan")).comoAny(), QJsonValue(QJsonArray{1}));
        EXPECT_EQ(r.retryAfter, 7.5);
    }
}

TEST(ClienteAPI, LaLlamadaTipadaRechazaLoQueNoEntiende) {
    struct Caso {
        const char* nombre;
        RespuestaGuion respuesta;
    };
    const Caso casos[]{
        {"cuerpo vacío", RespuestaGuion::texto(200, "", "application/json")},
        {"JSON mal formado", RespuestaGuion::texto(200, R"({"ok": tru)", "application/json")},
        {"tipo de contenido equivocado", RespuestaGuion::texto(200, "<html>ok</html>")},
        {"falta la clave", RespuestaGuion::json(200, {{QStringLiteral("otra"), true}})},
        {"clave de otro tipo", RespuestaGuion::json(200, {{QStringLiteral("ok"), 1}})},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EntornoNube e;
        e.servidor.encolar(QStringLiteral("eco"), caso.respuesta);
        e.servidor.encolar(QStringLiteral("eco"), caso.respuesta);
        try {
            esperar(e.cliente.llamar<Eco>(QStringLiteral("eco"), {}, true));
            ADD_FAILURE() << "the answer must not decode";
        } catch (const ErrorNube& error) {
            EXPECT_EQ(error, ErrorNube(ErrorNube::Servidor{QStringLiteral("respuesta")}));
        }
        // The raw call hands the same body back as it came.
        EXPECT_EQ(esperar(e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, true)), caso.respuesta.cuerpo);
    }
    EntornoNube e;
    e.servidor.encolar(QStringLiteral("eco"), RespuestaGuion::json(200, {{QStringLiteral("ok"), true}}));
    EXPECT_TRUE(esperar(e.cliente.llamar<Eco>(QStringLiteral("eco"), {}, true)).ok);
}

}  // namespace
