#include "CorroCloud/ia/ConexionIA.h"

#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/Primitivas.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corro {

namespace {

std::optional<QDateTime> fechaOpcional(const QJsonObject& o, const QString& clave) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return json::leerFechaISO(v);
}

int fuerza(EstadoConexionIA e) {
    switch (e) {
    case EstadoConexionIA::sinConectar: return 0;
    case EstadoConexionIA::conectadaSinUso: return 1;
    case EstadoConexionIA::yaVeReuniones: return 2;
    }
    return 0;
}

}  // namespace

QHash<IAConectable, EstadoConexionIA> ConexionIA::estados(const QList<ConexionIA>& conexiones) {
    QHash<IAConectable, EstadoConexionIA> resultado;
    for (const ConexionIA& c : conexiones) {
        const std::optional<IAConectable> ia = desdeTexto<IAConectable>(c.ia);
        if (!ia) continue;
        EstadoConexionIA estado;
        if (c.estado == QLatin1String("yaVeReuniones")) {
            estado = EstadoConexionIA::yaVeReuniones;
        } else if (c.estado == QLatin1String("conectadaSinUso")) {
            estado = EstadoConexionIA::conectadaSinUso;
        } else {
            continue;
        }
        const auto previo = resultado.constFind(*ia);
        if (previo == resultado.constEnd() || fuerza(estado) > fuerza(*previo)) resultado.insert(*ia, estado);
    }
    return resultado;
}

template <>
ConexionIA desdeJson<ConexionIA>(const QJsonValue& valor) {
    const QJsonObject o = json::objeto(valor);
    ConexionIA c;
    c.id = json::texto(json::requerido(o, QStringLiteral("id")));
    c.ia = json::texto(json::requerido(o, QStringLiteral("ia")));
    c.nombre = json::textoOpcional(o, QStringLiteral("nombre"));
    const QJsonValue cliente = o.value(QStringLiteral("cliente"));
    if (!cliente.isUndefined() && !cliente.isNull()) {
        const QJsonObject co = json::objeto(cliente);
        c.cliente = ConexionIA::Cliente{json::textoOpcional(co, QStringLiteral("name")),
                                        json::textoOpcional(co, QStringLiteral("version"))};
    }
    c.desde = fechaOpcional(o, QStringLiteral("desde"));
    c.ultimoUso = fechaOpcional(o, QStringLiteral("ultimoUso"));
    c.primeraHerramienta = fechaOpcional(o, QStringLiteral("primeraHerramienta"));
    c.estado = json::texto(json::requerido(o, QStringLiteral("estado")));
    return c;
}

template <>
ListaConexiones desdeJson<ListaConexiones>(const QJsonValue& valor) {
    ListaConexiones l;
    for (const QJsonValue& c : json::lista(json::requerido(json::objeto(valor), QStringLiteral("conexiones"))))
        l.conexiones << desdeJson<ConexionIA>(c);
    return l;
}

}  // namespace corro
