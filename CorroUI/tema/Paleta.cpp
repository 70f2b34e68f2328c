#include "CorroUI/tema/Paleta.h"

#include "CorroUI/tema/TablaTema.h"

namespace corro {

QColor colorDe(quint32 rgb, double alfa) {
    QColor c(QRgb(rgb & 0xFFFFFFu));
    c.setAlphaF(float(alfa));
    return c;
}

Paleta Paleta::de(bool oscuro) {
    using namespace tema;
    const auto par = [oscuro](Par p, double alfa = 1.0) { return colorDe(oscuro ? p.oscuro : p.claro, alfa); };
    const auto opacidad = [oscuro](Opacidades o) { return oscuro ? o.oscuro : o.claro; };
    const auto tinte = [&](NeonTint t) { return par(neonDe(t)); };

    Paleta p;
    p.oscuro = oscuro;
    p.canvas = par(paleta::canvas);
    p.panelVeil = par(paleta::canvas, opacidad(paleta::panelVeilOpacity));
    p.text = par(paleta::text);
    p.secondaryText = par(paleta::secondaryText);
    p.glassFill = par(paleta::text, opacidad(paleta::glassFillOpacity));
    p.glassStroke = par(paleta::glassStroke, opacidad(paleta::glassStrokeOpacity));
    p.fieldStroke = par(paleta::fieldStroke);
    p.hairline = par(paleta::hairline, paleta::hairlineOpacity);
    p.accent = par(paleta::accent);
    p.caution = par(paleta::caution);
    p.positive = par(paleta::positive);
    p.danger = par(paleta::danger);
    p.cardFill = par(paleta::cardFill, opacidad(paleta::cardFillOpacity));
    p.groove = par(hardware::groove);
    p.moduleTop = par(hardware::moduleTop);
    p.moduleBottom = par(hardware::moduleBottom);
    p.bevelTop = par(hardware::bevelLight, opacidad(hardware::bevelLightOpacity));
    p.bevelBottom = par(hardware::bevelShadow, opacidad(hardware::bevelShadowOpacity));
    p.capTop = par(hardware::capTop);
    p.capBottom = par(hardware::capBottom);
    p.neonVerde = tinte(NeonTint::verde);
    p.neonRojo = tinte(NeonTint::rojo);
    p.neonAzul = tinte(NeonTint::azul);
    p.neonAmarillo = tinte(NeonTint::amarillo);
    p.neonHielo = tinte(NeonTint::hielo);
    p.neonAurora = tinte(NeonTint::aurora);
    p.neonVioleta = tinte(NeonTint::violeta);
    p.brillo = oscuro ? 1.0 : 0.5;
    p.grooveOpacity = oscuro ? 0.55 : 0.35;
    p.sombraModuloOpacity = oscuro ? 0.5 : 0.1;
    p.sombraModuloRadio = oscuro ? 6 : 8;
    p.sombraModuloY = oscuro ? 3 : 4;
    p.seamOpacity = oscuro ? 0.06 : 0.07;
    return p;
}

}  // namespace corro
