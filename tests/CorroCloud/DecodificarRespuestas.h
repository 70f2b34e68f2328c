#pragma once

#include "CorroCloud/ClienteAPI.h"
#include "CorroCloud/RespuestasNube.h"

#include <QByteArray>
#include <QDateTime>

namespace pruebas {

// Reads `cuerpo` as every answer of the meeting protocol and as an error body, the way the client
// does. Returns how many readings succeeded; every refusal must be the typed ErrorJson, so any
// other exception (or a crash, or a hang) escapes to the caller.
inline int decodificarRespuestas(const QByteArray& cuerpo) {
    int leidas = 0;
    auto intentar = [&](auto leer) {
        try {
            leer(corro::ClienteAPI::cuerpoJson(cuerpo));
            ++leidas;
        } catch (const corro::ErrorJson&) {
        }
    };
    intentar([](const QJsonValue& v) { (void)corro::desdeJson<corro::RespuestaSubida>(v); });
    intentar([](const QJsonValue& v) { (void)corro::desdeJson<corro::RespuestaEstado>(v).progreso(); });
    intentar([](const QJsonValue& v) { (void)corro::desdeJson<corro::RespuestaActa>(v); });
    intentar([](const QJsonValue& v) { (void)corro::desdeJson<corro::RespuestaActaMaterial>(v).material.cerebro(); });
    intentar([](const QJsonValue& v) { (void)corro::desdeJson<corro::Tramo>(v); });

    // An error body: whatever it holds, the translation yields a case.
    const auto objeto = corro::JSONValor::objetoDe(cuerpo).value_or(corro::JSONValor::Objeto{});
    const QString codigo = objeto.value(QStringLiteral("error")).texto().value_or(QString());
    for (const int status : {400, 401, 409, 429, 500}) {
        (void)corro::ClienteAPI::traducir(corro::RespuestaError(status, codigo, objeto, 1.5), QDateTime::currentDateTimeUtc());
    }
    return leidas;
}

}  // namespace pruebas
