#include "CorroUI/tema/SuperficiePanel.h"

#include "CorroUI/tema/Paleta.h"
#include "CorroUI/tema/TablaTema.h"

namespace corro {

HazSuperficie HazSuperficie::de(int indice, double ancho, double alto, bool oscuro) {
    // Fixed colours of the surface, not of the palette: aurora, ice and violet, the first
    // turning to ice on light backgrounds.
    static constexpr quint32 colores[] = {0x46F0B0, 0x7ED4FC, 0xB08CFF};
    const double i = indice;
    HazSuperficie h;
    h.ancho = ancho * (0.16 + 0.05 * i);
    h.alto = alto * 0.62;
    h.giro = 9 * i - 24;
    h.centroX = ancho * (0.18 + 0.32 * i);
    h.centroY = alto * 0.08;
    h.color = colorDe(indice == 0 && !oscuro ? colores[1] : colores[indice]);
    h.opacidad = oscuro ? 0.16 : 0.10;
    return h;
}

ResplandorSuperficie ResplandorSuperficie::de(double ancho, double alto, bool oscuro) {
    ResplandorSuperficie r;
    r.ancho = ancho * 1.4;
    r.alto = alto * 0.45;
    r.centroX = ancho * 0.5;
    r.centroY = alto * 1.08;
    r.radioFinal = ancho * 0.7;
    r.centro = colorDe(tema::marca::verdeClaro, oscuro ? 0.55 : 0.40);
    r.medio = colorDe(tema::marca::verdeHondo, oscuro ? 0.30 : 0.18);
    r.borde = colorDe(tema::marca::verdeHondo, 0);
    r.opacidad = oscuro ? 0.5 : 0.16;
    return r;
}

}  // namespace corro
