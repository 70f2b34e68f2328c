#include "CorroUI/tema/Theme.h"

#include "CorroUI/tema/TablaTema.h"

#include <QEasingCurve>
#include <QPointF>
#include <QFontDatabase>
#include <QQmlEngine>

namespace corro {

AnimacionCorro AnimacionCorro::resorte() {
    // A critically-near spring (response 0.42 s, damping 0.82) settles within about 0.35 s
    // with no visible overshoot; this curve follows its step response.
    QEasingCurve curva(QEasingCurve::BezierSpline);
    curva.addCubicBezierSegment(QPointF(0.2, 0.35), QPointF(0.3, 1.0), QPointF(1.0, 1.0));
    return {350, curva};
}

AnimacionCorro AnimacionCorro::de(bool reducirMovimiento) {
    if (!reducirMovimiento) return resorte();
    return {int(tema::animacion::duracionReducida * 1000), QEasingCurve(QEasingCurve::InOutQuad)};
}

Theme& Theme::delProceso() {
    static Theme* elTema = new Theme;  // lives as long as the process, as QML may read it at exit
    return *elTema;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    Theme* t = &delProceso();
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    return t;
}

Theme::Theme()
    : clara_(Paleta::de(false)),
      oscura_(Paleta::de(true)),
      verde_(colorDe(tema::marca::verde)),
      verdeClaro_(colorDe(tema::marca::verdeClaro)),
      verdeHondo_(colorDe(tema::marca::verdeHondo)),
      rojo_(colorDe(tema::marca::rojo)),
      dangerFill_(colorDe(tema::marca::rojoHondo)),
      onAccent_(colorDe(tema::marca::texto)),
      screen_(colorDe(tema::hardware::screen)),
      screenText_(colorDe(tema::hardware::screenText)),
      screenSecondary_(colorDe(tema::hardware::screenSecondary)),
      screenCaution_(colorDe(tema::hardware::screenCaution)),
      screenDanger_(colorDe(tema::hardware::screenDanger)),
      screenGlare_(colorDe(0xFFFFFF, 0.07)),
      screenWellShadow_(colorDe(0x000000, 0.9)),
      screenWellLight_(colorDe(0xFFFFFF, 0.12)),
      screenLEDOff_(colorDe(0xFFFFFF, 0.07)),
      symbolDisc_(colorDe(tema::marca::tinta)),
      symbolDiscRim_(colorDe(0xFFFFFF, 0.12)),
      orbNight_(colorDe(tema::hardware::orbNight)),
      minimumTarget_(tema::metricas::minimumTarget),
      cardCorner_(tema::metricas::cardCorner),
      orbWindow_(tema::metricas::orbWindow),
      orbSymbolDisc_(tema::metricas::orbSymbolDisc),
      shadowInset_(tema::metricas::shadowInset),
      edgeMargin_(tema::metricas::edgeMargin),
      panelCorner_(tema::metricas::panelCorner),
      panelShadowRadius_(tema::metricas::panelShadowRadius),
      panelShadowY_(tema::metricas::panelShadowY),
      headerSeam_(tema::metricas::headerSeam),
      footerSeam_(tema::metricas::footerSeam),
      expandedSize_(tema::metricas::expandedAncho, tema::metricas::expandedAlto),
      expandedWindow_(tema::metricas::expandedWindowAncho, tema::metricas::expandedWindowAlto),
      familiaCifras_(QFontDatabase::systemFont(QFontDatabase::FixedFont).family()) {}

void Theme::ponerOscuro(bool oscuro) {
    if (oscuro == oscuro_) return;
    oscuro_ = oscuro;
    Q_EMIT paletaChanged();
}

void Theme::ponerReducirMovimiento(bool reducir) {
    if (reducir == reducirMovimiento_) return;
    reducirMovimiento_ = reducir;
    Q_EMIT reducirMovimientoChanged();
}

void Theme::ponerEfectos(bool efectos) {
    if (efectos == efectos_) return;
    efectos_ = efectos;
    Q_EMIT efectosChanged();
}

void Theme::ponerEfectosPanel(bool efectos) {
    if (efectos == efectosPanel_) return;
    efectosPanel_ = efectos;
    Q_EMIT efectosPanelChanged();
}

EstiloProminente Theme::prominente(bool habilitado, bool destructivo, bool circular, bool grande, bool pulsado) const {
    return EstiloProminente::de(paleta(), habilitado, destructivo, circular, grande, pulsado);
}

EstiloFila Theme::fila(bool seleccionado, bool habilitado, bool encima, bool pulsado) const {
    return EstiloFila::de(paleta(), seleccionado, habilitado, encima, pulsado);
}

BrilloNeon Theme::brillo(double radio, double intensidad) const { return BrilloNeon::de(paleta(), radio, intensidad); }

BrilloNeon Theme::brilloEn(bool oscuro, double radio, double intensidad) const {
    return BrilloNeon::de(oscuro ? oscura_ : clara_, radio, intensidad);
}

HazSuperficie Theme::haz(int indice, double ancho, double alto) const {
    return HazSuperficie::de(indice, ancho, alto, oscuro_);
}

ResplandorSuperficie Theme::resplandor(double ancho, double alto) const {
    return ResplandorSuperficie::de(ancho, alto, oscuro_);
}

QColor Theme::neonPantalla(int tinte) const {
    if (tinte < 0 || tinte > int(tema::NeonTint::violeta)) tinte = 0;
    return colorDe(tema::screenValue(tema::NeonTint(tinte)));
}

}  // namespace corro
