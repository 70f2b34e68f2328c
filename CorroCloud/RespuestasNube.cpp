#include "CorroCloud/RespuestasNube.h"

#include "CorroCloud/RegistroNube.h"
#include "CorroCore/CorroLanguage.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"

#include <QJsonObject>

namespace corro {

namespace {

// The value under `clave` read with `leer`, or none when the key is absent or null.
template <class F>
auto opcional(const QJsonObject& o, const char* clave, F leer) -> std::optional<decltype(leer(QJsonValue()))> {
    const QJsonValue v = o.value(QLatin1String(clave));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return leer(v);
}

QString leerTexto(const QJsonValue& v) { return json::texto(v); }
bool leerLogico(const QJsonValue& v) { return json::logico(v); }
qint64 leerEntero(const QJsonValue& v) { return json::entero(v); }
QStringList leerTextos(const QJsonValue& v) { return json::textos(v); }

QMap<QString, QString> leerCabeceras(const QJsonValue& v) {
    QMap<QString, QString> resultado;
    const QJsonObject o = json::objeto(v);
    for (auto it = o.begin(); it != o.end(); ++it) resultado.insert(it.key(), json::texto(it.value()));
    return resultado;
}

RespuestaEstado::Fallo leerFallo(const QJsonValue& v) {
    const QJsonObject o = json::objeto(v);
    return {json::texto(json::requerido(o, QStringLiteral("motivo"))), opcional(o, "texto", leerTexto),
            opcional(o, "pista", leerTexto)};
}

RespuestaActaMaterial::Material::Atrib leerAtrib(const QJsonValue& v) {
    const QJsonObject o = json::objeto(v);
    return {opcional(o, "metodo", leerTexto), opcional(o, "pista", leerTexto), opcional(o, "trozos", leerEntero),
            opcional(o, "hablantes", leerEntero)};
}

RespuestaActaMaterial::Material leerMaterial(const QJsonValue& v) {
    const QJsonObject o = json::objeto(v);
    return {opcional(o, "transcripcion", leerTexto), opcional(o, "atribucion", leerAtrib), opcional(o, "truncada", leerLogico)};
}

}  // namespace

ProgresoProcesado RespuestaEstado::progreso() const {
    ProgresoProcesado resultado;
    for (const QString& paso : hechos.value_or(QStringList())) {
        if (auto p = desdeTexto<PasoProcesado>(paso)) resultado.hechos.insert(*p);
    }
    if (enCurso) resultado.enCurso = desdeTexto<PasoProcesado>(*enCurso);
    if (estado == QLatin1String("lista")) {
        const auto todosLosPasos = todos<PasoProcesado>();
        resultado.hechos = QSet<PasoProcesado>(todosLosPasos.begin(), todosLosPasos.end());
        resultado.enCurso.reset();
    }
    if (estado == QLatin1String("fallida") || fallo) resultado.fallo = motivo(fallo);
    return resultado;
}

MotivoFallo RespuestaEstado::motivo(const std::optional<Fallo>& f) {
    if (f && f->motivo == QLatin1String("pista_muda")) {
        return MotivoFallo::PistaMuda{f->pista == QLatin1String("mic") ? Pista::mic : Pista::sistema};
    }
    const QString explicacion = f && f->texto ? *f->texto : QStringLiteral("desconocido");
    qCInfo(registroNube, "procesado fallido: %s", qUtf8Printable(explicacion));
    return MotivoFallo::Servidor{
        CorroLanguage::pick(QStringLiteral("El servidor no ha podido sacar el acta. El audio sigue guardado: pulsa Reintentar."),
                            QStringLiteral("The server couldn't write the notes. The audio is still saved: press Retry."))};
}

MaterialCerebro RespuestaActaMaterial::Material::cerebro() const {
    MaterialCerebro resultado;
    resultado.transcripcion = transcripcion.value_or(QString());
    resultado.truncada = truncada.value_or(false);
    if (!atribucion) return resultado;
    Atribucion::Metodo metodo = Atribucion::Metodo::pistas;
    if (atribucion->metodo == QLatin1String("pista_unica")) metodo = Atribucion::Metodo::pistaUnica;
    if (atribucion->metodo == QLatin1String("sin_atribucion")) metodo = Atribucion::Metodo::sinAtribucion;
    resultado.atribucion = {metodo, atribucion->pista.value_or(QString()), atribucion->trozos.value_or(0),
                            atribucion->hablantes.value_or(0)};
    return resultado;
}

template <>
RespuestaSubida desdeJson<RespuestaSubida>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return {opcional(o, "url", leerTexto), opcional(o, "metodo", leerTexto), opcional(o, "cabeceras", leerCabeceras),
            opcional(o, "yaSubido", leerLogico)};
}

template <>
RespuestaEstado desdeJson<RespuestaEstado>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return {json::texto(json::requerido(o, QStringLiteral("estado"))), opcional(o, "hechos", leerTextos),
            opcional(o, "enCurso", leerTexto), opcional(o, "fallo", leerFallo), opcional(o, "actaLista", leerLogico)};
}

template <>
RespuestaActa desdeJson<RespuestaActa>(const QJsonValue& valor) {
    return {desdeJson<ActaLista>(json::requerido(json::objeto(valor), QStringLiteral("acta")))};
}

template <>
RespuestaActaMaterial desdeJson<RespuestaActaMaterial>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return {desdeJson<ActaLista>(json::requerido(o, QStringLiteral("acta"))),
            leerMaterial(json::requerido(o, QStringLiteral("material")))};
}

template <>
Tramo desdeJson<Tramo>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    return {opcional(o, "texto", leerTexto), json::entero(json::requerido(o, QStringLiteral("total"))),
            json::entero(json::requerido(o, QStringLiteral("hasta")))};
}

}  // namespace corro
