#include "CorroUI/tema/Estilos.h"

#include "CorroUI/tema/TablaTema.h"

#include <algorithm>
#include <cmath>

namespace corro {

namespace {

QColor conOpacidad(QColor c, double opacidad) {
    c.setAlphaF(float(c.alphaF() * opacidad));
    return c;
}

}  // namespace

EstiloProminente EstiloProminente::de(const Paleta& p, bool habilitado, bool destructivo, bool circular, bool grande,
                                      bool pulsado) {
    const QColor verde = colorDe(tema::marca::verde);
    const QColor rojo = colorDe(tema::marca::rojoHondo);
    EstiloProminente e;
    e.alto = grande ? 34 : 28;
    e.tamanoLetra = grande ? 13 : 12;
    e.texto = !habilitado ? p.secondaryText : destructivo ? QColor(Qt::white) : colorDe(tema::marca::texto);
    e.margen = circular ? 0 : (grande ? 16 : 12);
    e.anchoFijo = circular ? e.alto : 0;
    e.fondo = !habilitado ? conOpacidad(p.text, 0.1) : destructivo ? rojo : verde;
    e.tinte = habilitado ? conOpacidad(destructivo ? rojo : verde, 0.6) : QColor(Qt::transparent);
    e.escala = pulsado ? 0.96 : 1;
    return e;
}

EstiloFila EstiloFila::de(const Paleta& p, bool seleccionado, bool habilitado, bool encima, bool pulsado) {
    const QColor verde = colorDe(tema::marca::verde);
    EstiloFila e;
    if (seleccionado) {
        e.fondo = conOpacidad(verde, tema::paleta::selectedTint);
        e.borde = conOpacidad(verde, 0.45);
    } else if ((encima && habilitado) || pulsado) {
        e.fondo = conOpacidad(p.text, 0.07);
    }
    e.opacidad = habilitado ? 1 : 0.4;
    e.escala = pulsado ? 0.985 : 1;
    return e;
}

BrilloNeon BrilloNeon::de(const Paleta& p, double radio, double intensidad) {
    const double k = intensidad * p.brillo;
    return {radio * 0.35, k * 0.85, radio, k * 0.45};
}

double altoBarraOnda(double nivel, double alto) {
    if (std::isnan(nivel)) nivel = 0;
    const double h = nivel < 1 ? alto * nivel : alto;
    return std::max(3.0, h);
}

}  // namespace corro
