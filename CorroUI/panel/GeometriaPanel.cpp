#include "CorroUI/panel/GeometriaPanel.h"

#include <algorithm>

namespace corro::geometria {

Rect junto(const Rect& orbe, const Rect& v, OrbPlacement::Edge edge) {
    const double w = std::min(v.ancho, anchoPanel);
    const double h = std::min(v.alto, altoPanel);
    const double x = edge == OrbPlacement::Edge::right ? v.maxX() - w : v.minX();
    double y = orbe.midY() - h / 2;
    if (y < v.minY()) y = v.minY();
    if (y >= v.maxY() - h) y = v.maxY() - h;
    return {x, y, w, h};
}

BordeBarra bordeBarra(const Rect& item, const Rect& pantalla, const Rect& v) {
    if (item.midY() >= pantalla.midY()) return {std::min(v.maxY(), item.minY()), true};
    return {std::max(v.minY(), item.maxY()), false};
}

Rect deLaBarra(const Rect& item, const BordeBarra& borde, const Rect& v) {
    const double lo = v.minX() - sobrante;
    const double hi = v.maxX() + sobrante - anchoPanel;
    const double x = std::min(std::max(item.midX() - anchoPanel / 2, lo), std::max(lo, hi));
    const double y = borde.arriba ? borde.y + sobrante - altoPanel : borde.y - sobrante;
    return {redondear(x), redondear(y), anchoPanel, altoPanel};
}

OrbPlacement donde(const Rect& panel, const Rect& v, std::optional<QString> pantalla) {
    const Punto c = panel.centro();
    constexpr double lado = OrbPlacement::lado;
    constexpr double margen = OrbPlacement::margen;
    OrbPlacement p;
    p.edge = c.x >= v.midX() ? OrbPlacement::Edge::right : OrbPlacement::Edge::left;
    p.verticalFraction =
        acotar((c.y - lado / 2 - v.minY() - margen) / std::max(v.alto - 2 * margen - lado, 1.0), 0, 1);
    p.screenID = std::move(pantalla);
    return p;
}

Lanzamiento lanzar(const Rect& orbe, Punto velocidad, const Rect& v, std::optional<QString> pantalla) {
    // Thrown 0.18 s ahead sideways, half that upwards or downwards.
    constexpr double adelanto = 0.18;
    const Punto c = orbe.centro();
    const double px = c.x + velocidad.x * adelanto;
    const double py = c.y + velocidad.y * adelanto * 0.5;
    constexpr double margen = OrbPlacement::margen;
    Lanzamiento l;
    l.placement.edge = px >= v.midX() ? OrbPlacement::Edge::right : OrbPlacement::Edge::left;
    l.placement.verticalFraction =
        acotar((py - orbe.alto / 2 - v.minY() - margen) / std::max(v.alto - 2 * margen - orbe.alto, 1.0), 0, 1);
    l.placement.screenID = std::move(pantalla);
    const double x =
        l.placement.edge == OrbPlacement::Edge::right ? v.maxX() - margen - orbe.ancho : v.minX() + margen;
    l.destino = {x, v.minY() + margen + l.placement.verticalFraction * std::max(v.alto - 2 * margen - orbe.alto, 0.0)};
    return l;
}

std::optional<PantallaEscritorio> pantallaDe(const QList<PantallaEscritorio>& pantallas, const Rect& marco) {
    std::optional<PantallaEscritorio> mejor;
    double area = 0;
    for (const PantallaEscritorio& p : pantallas) {
        if (const double a = p.marco.areaComun(marco); a > area) {
            area = a;
            mejor = p;
        }
    }
    return mejor;
}

std::optional<PantallaEscritorio> pantallaConId(const QList<PantallaEscritorio>& pantallas, const std::optional<QString>& id) {
    if (!id || id->isEmpty()) return std::nullopt;
    for (const PantallaEscritorio& p : pantallas) {
        if (p.id == *id) return p;
    }
    return std::nullopt;
}

std::optional<PantallaEscritorio> pantallaConPunto(const QList<PantallaEscritorio>& pantallas, Punto punto) {
    for (const PantallaEscritorio& p : pantallas) {
        if (p.marco.contiene(punto)) return p;
    }
    return std::nullopt;
}

Rect visibleDe(const std::optional<PantallaEscritorio>& pantalla, const Escritorio& escritorio) {
    if (pantalla) return pantalla->visible;
    if (const auto principal = escritorio.principal()) return principal->visible;
    const QList<PantallaEscritorio> todas = escritorio.pantallas();
    return todas.isEmpty() ? Rect{} : todas.first().visible;
}

}  // namespace corro::geometria
