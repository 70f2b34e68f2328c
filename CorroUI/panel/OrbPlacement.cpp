#include "CorroUI/panel/OrbPlacement.h"

#include "Plataforma/Preferencias/Preferencias.h"

#include <QJsonObject>

#include <algorithm>

namespace corro {

Punto OrbPlacement::anchor(Punto p, const Rect& q) {
    if (q.vacio()) return {0.5, 0.5};
    return {acotar((p.x - q.minX()) / q.ancho, 0, 1), acotar(1 - (p.y - q.minY()) / q.alto, 0, 1)};
}

Punto OrbPlacement::spot(const Rect& v) const {
    const double x = edge == Edge::right ? v.maxX() - margen - lado : v.minX() + margen;
    return {x, v.minY() + margen + acotar(verticalFraction, 0, 1) * std::max(v.alto - 2 * margen - lado, 0.0)};
}

QJsonValue OrbPlacement::aJson() const {
    QJsonObject o{{QStringLiteral("edge"), edge == Edge::left ? QStringLiteral("left") : QStringLiteral("right")},
                  {QStringLiteral("verticalFraction"), verticalFraction}};
    if (screenID) o.insert(QStringLiteral("screenID"), *screenID);
    return o;
}

std::optional<OrbPlacement> OrbPlacement::deJson(const QJsonValue& valor) {
    const QJsonObject o = valor.toObject();
    const QJsonValue edge = o.value(QStringLiteral("edge"));
    const QJsonValue fraccion = o.value(QStringLiteral("verticalFraction"));
    if (!fraccion.isDouble()) return std::nullopt;
    OrbPlacement p;
    if (edge == QStringLiteral("left")) {
        p.edge = Edge::left;
    } else if (edge == QStringLiteral("right")) {
        p.edge = Edge::right;
    } else {
        return std::nullopt;
    }
    p.verticalFraction = fraccion.toDouble();
    const QJsonValue id = o.value(QStringLiteral("screenID"));
    if (id.isString()) {
        p.screenID = id.toString();
    } else if (!id.isUndefined() && !id.isNull()) {
        return std::nullopt;
    }
    return p;
}

OrbPlacement OrbPlacement::cargar(const plataforma::Preferencias& preferencias) {
    return deJson(preferencias.valor(QLatin1String(clave))).value_or(OrbPlacement{});
}

void OrbPlacement::guardar(plataforma::Preferencias& preferencias) const {
    preferencias.poner(QLatin1String(clave), aJson());
}

}  // namespace corro
