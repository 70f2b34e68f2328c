#include "CorroCloud/cuenta/RespuestasCuenta.h"

#include "CorroCore/json/ErrorJson.h"
#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/Primitivas.h"

#include <QJsonArray>

namespace corro {

namespace {

std::optional<bool> logicoOpcional(const QJsonObject& o, const QString& clave) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return json::logico(v);
}

std::optional<QDateTime> fechaOpcional(const QJsonObject& o, const QString& clave) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return json::leerFechaISO(v);
}

}  // namespace

QJsonObject aJson(const UsuarioServidor& u) {
    QJsonObject o{{QStringLiteral("id"), u.id}, {QStringLiteral("correo"), u.correo}};
    if (u.nombre) o.insert(QStringLiteral("nombre"), *u.nombre);
    if (u.idioma) o.insert(QStringLiteral("idioma"), *u.idioma);
    if (u.guardarTranscripcion) o.insert(QStringLiteral("guardarTranscripcion"), *u.guardarTranscripcion);
    return o;
}

template <>
UsuarioServidor desdeJson<UsuarioServidor>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return UsuarioServidor{json::texto(json::requerido(o, QStringLiteral("id"))),
                           json::texto(json::requerido(o, QStringLiteral("correo"))),
                           json::textoOpcional(o, QStringLiteral("nombre")),
                           json::textoOpcional(o, QStringLiteral("idioma")),
                           logicoOpcional(o, QStringLiteral("guardarTranscripcion"))};
}

template <>
AparatoCuenta desdeJson<AparatoCuenta>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return AparatoCuenta{json::texto(json::requerido(o, QStringLiteral("id"))),
                         json::texto(json::requerido(o, QStringLiteral("aparato"))),
                         json::textoOpcional(o, QStringLiteral("variante")),
                         fechaOpcional(o, QStringLiteral("creada")), fechaOpcional(o, QStringLiteral("vista"))};
}

template <>
RespuestaEntrar desdeJson<RespuestaEntrar>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return RespuestaEntrar{json::texto(json::requerido(o, QStringLiteral("licencia"))),
                           desdeJson<UsuarioServidor>(json::requerido(o, QStringLiteral("usuario")))};
}

template <>
RespuestaYo desdeJson<RespuestaYo>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    RespuestaYo r{desdeJson<UsuarioServidor>(json::requerido(o, QStringLiteral("usuario"))),
                  json::textoOpcional(o, QStringLiteral("licenciaId")), std::nullopt};
    const QJsonValue aparatos = o.value(QStringLiteral("aparatos"));
    if (!aparatos.isUndefined() && !aparatos.isNull()) {
        QList<AparatoCuenta> lista;
        for (const QJsonValue& a : json::lista(aparatos)) lista << desdeJson<AparatoCuenta>(a);
        r.aparatos = lista;
    }
    return r;
}

template <>
RespuestaAjustes desdeJson<RespuestaAjustes>(const QJsonValue& valor) {
    return RespuestaAjustes{desdeJson<UsuarioServidor>(json::requerido(json::objeto(valor), QStringLiteral("usuario")))};
}

template <>
CodigoWeb desdeJson<CodigoWeb>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return CodigoWeb{json::texto(json::requerido(o, QStringLiteral("correo"))),
                     json::textoOpcional(o, QStringLiteral("codigo"))};
}

}  // namespace corro
