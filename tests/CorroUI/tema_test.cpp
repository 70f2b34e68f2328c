#include "CorroUI/tema/Estilos.h"
#include "CorroUI/tema/Fechas.h"
#include "CorroUI/tema/Iniciales.h"
#include "CorroUI/tema/Paleta.h"
#include "CorroUI/tema/SuperficiePanel.h"
#include "CorroUI/tema/TablaTema.h"
#include "CorroUI/tema/Theme.h"
#include "CorroUI/textos/Textos.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QEasingCurve>
#include <QPointF>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using namespace corro;

namespace {

quint32 rgb(const QColor& c) { return c.rgb() & 0xFFFFFFu; }

}  // namespace

TEST(Paleta, CadaColorSigueALaAparienciaYLosFijosNo) {
    struct Caso {
        const char* que;
        QColor Paleta::*campo;
        quint32 claro, oscuro;
        double alfaClaro, alfaOscuro;
    };
    const Caso casos[] = {
        {"text", &Paleta::text, 0x1D1D1F, 0xF5F5F7, 1, 1},
        {"secondaryText", &Paleta::secondaryText, 0x59595E, 0xB3B3B7, 1, 1},
        {"canvas", &Paleta::canvas, 0xF5F5F7, 0x0B0F14, 1, 1},
        {"panelVeil", &Paleta::panelVeil, 0xF5F5F7, 0x0B0F14, 0.55, 0.66},
        {"glassFill", &Paleta::glassFill, 0x1D1D1F, 0xF5F5F7, 0, 0},
        {"glassStroke", &Paleta::glassStroke, 0xCFCFD3, 0xF5F5F7, 1, 0.08},
        {"hairline", &Paleta::hairline, 0xD5D5D9, 0x646464, 0.55, 0.55},
        {"accent", &Paleta::accent, 0x3B642C, 0x80C661, 1, 1},
        {"danger", &Paleta::danger, 0xB8090B, 0xFF988D, 1, 1},
        {"groove", &Paleta::groove, 0xD1D1D6, 0x04060A, 1, 1},
        {"bevelBottom", &Paleta::bevelBottom, 0xC7C7CC, 0x000000, 1, 0.6},
        {"neonAmarillo", &Paleta::neonAmarillo, 0x9A7000, 0xFEE558, 1, 1},
        {"neonVioleta", &Paleta::neonVioleta, 0x6A3EE0, 0xB08CFF, 1, 1},
    };
    const Paleta clara = Paleta::de(false), oscura = Paleta::de(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(rgb(clara.*c.campo), c.claro);
        EXPECT_EQ(rgb(oscura.*c.campo), c.oscuro);
        EXPECT_NEAR((clara.*c.campo).alphaF(), c.alfaClaro, 0.005);
        EXPECT_NEAR((oscura.*c.campo).alphaF(), c.alfaOscuro, 0.005);
    }
}

TEST(Paleta, LosTintesNeonVanEnSuOrdenConSuValorDePantalla) {
    const quint32 pantalla[] = {0x7BC35A, 0xFF6B6D, 0x3CAFFD, 0xFEE558, 0x7ED4FC, 0x46F0B0, 0xB08CFF};
    Theme& t = Theme::delProceso();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tema::screenValue(tema::NeonTint(i)), pantalla[i]) << i;
        EXPECT_EQ(rgb(t.neonPantalla(i)), pantalla[i]) << i;
    }
    EXPECT_EQ(tema::screenValue(tema::NeonTint::violeta), 0xB08CFFu);
}

TEST(Theme, ElInterruptorDeAparienciaCambiaLaPaletaYLaOscuraNoCambia) {
    Theme& t = Theme::delProceso();
    t.ponerOscuro(false);
    EXPECT_EQ(rgb(t.paleta().text), 0x1D1D1Fu);
    EXPECT_EQ(rgb(t.paletaOscura().text), 0xF5F5F7u);
    t.ponerOscuro(true);
    EXPECT_EQ(rgb(t.paleta().text), 0xF5F5F7u);
    EXPECT_EQ(t.paleta(), t.paletaOscura());
    t.ponerOscuro(false);
    EXPECT_EQ(tema::metricas::expandedWindowAncho, 484);
    EXPECT_EQ(tema::metricas::expandedWindowAlto, 704);
}

TEST(Theme, MenosMovimientoCambiaElResortePorUnaCurvaCorta) {
    const AnimacionCorro reducida = AnimacionCorro::de(true);
    EXPECT_EQ(reducida.duracion, 180);
    EXPECT_EQ(reducida.easing.type(), QEasingCurve::InOutQuad);
    EXPECT_EQ(AnimacionCorro::de(false), AnimacionCorro::resorte());
    // The spring comes as one curve, type and points together: never a pointless Bezier, which
    // would move linearly.
    const QEasingCurve curva = AnimacionCorro::resorte().easing;
    EXPECT_EQ(curva.type(), QEasingCurve::BezierSpline);
    EXPECT_FALSE(curva.toCubicSpline().isEmpty());
    // It ends where it was going, so a settled value is exact.
    EXPECT_DOUBLE_EQ(curva.valueForProgress(1), 1);
    EXPECT_GT(curva.valueForProgress(0.3), 0.4);
}

TEST(EstiloProminente, ColoresYMedidasPorEstado) {
    const Paleta clara = Paleta::de(false);
    struct Caso {
        const char* que;
        bool habilitado, destructivo, circular, grande, pulsado;
        quint32 texto, fondo;
        double alfaFondo, alto, margen, anchoFijo, escala, alfaTinte;
    };
    const Caso casos[] = {
        {"normal", true, false, false, false, false, 0x1D1D1F, 0x61A649, 1, 28, 12, 0, 1, 0.6},
        {"grande", true, false, false, true, false, 0x1D1D1F, 0x61A649, 1, 34, 16, 0, 1, 0.6},
        {"destructivo", true, true, false, false, false, 0xFFFFFF, 0xD42429, 1, 28, 12, 0, 1, 0.6},
        {"pulsado", true, false, false, false, true, 0x1D1D1F, 0x61A649, 1, 28, 12, 0, 0.96, 0.6},
        {"circular", true, false, true, false, false, 0x1D1D1F, 0x61A649, 1, 28, 0, 28, 1, 0.6},
        {"circular grande", true, false, true, true, false, 0x1D1D1F, 0x61A649, 1, 34, 0, 34, 1, 0.6},
        {"deshabilitado", false, false, false, false, false, 0x59595E, 0x1D1D1F, 0.1, 28, 12, 0, 1, 0},
        {"deshabilitado destructivo", false, true, false, false, false, 0x59595E, 0x1D1D1F, 0.1, 28, 12, 0, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto e = EstiloProminente::de(clara, c.habilitado, c.destructivo, c.circular, c.grande, c.pulsado);
        EXPECT_EQ(rgb(e.texto), c.texto);
        EXPECT_EQ(rgb(e.fondo), c.fondo);
        EXPECT_NEAR(e.fondo.alphaF(), c.alfaFondo, 0.005);
        EXPECT_EQ(e.alto, c.alto);
        EXPECT_EQ(e.margen, c.margen);
        EXPECT_EQ(e.anchoFijo, c.anchoFijo);
        EXPECT_EQ(e.escala, c.escala);
        EXPECT_NEAR(e.tinte.alphaF(), c.alfaTinte, 0.005);
    }
    // Disabled, the red one draws exactly like the ordinary one.
    EXPECT_EQ(EstiloProminente::de(clara, false, true, false, false, false),
              EstiloProminente::de(clara, false, false, false, false, false));
}

TEST(EstiloFila, LaSeleccionGanaAlPunteroYLaFilaApagadaNoSeIlumina) {
    const Paleta clara = Paleta::de(false);
    struct Caso {
        const char* que;
        bool seleccionado, habilitado, encima, pulsado;
        quint32 fondo;
        double alfaFondo, alfaBorde, opacidad, escala;
    };
    const Caso casos[] = {
        {"reposo", false, true, false, false, 0, 0, 0, 1, 1},
        {"encima", false, true, true, false, 0x1D1D1F, 0.07, 0, 1, 1},
        {"pulsada", false, true, false, true, 0x1D1D1F, 0.07, 0, 1, 0.985},
        {"apagada encima", false, false, true, false, 0, 0, 0, 0.4, 1},
        {"elegida", true, true, false, false, 0x61A649, 0.06, 0.45, 1, 1},
        {"elegida encima y pulsada", true, true, true, true, 0x61A649, 0.06, 0.45, 1, 0.985},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto e = EstiloFila::de(clara, c.seleccionado, c.habilitado, c.encima, c.pulsado);
        if (c.alfaFondo > 0) {
            EXPECT_EQ(rgb(e.fondo), c.fondo);
        }
        EXPECT_NEAR(e.fondo.alphaF(), c.alfaFondo, 0.005);
        EXPECT_NEAR(e.borde.alphaF(), c.alfaBorde, 0.005);
        EXPECT_EQ(e.opacidad, c.opacidad);
        EXPECT_EQ(e.escala, c.escala);
    }
}

TEST(BrilloNeon, DosSombrasAMediaFuerzaEnLoClaro) {
    const auto oscuro = BrilloNeon::de(Paleta::de(true), 8, 0.5);
    EXPECT_DOUBLE_EQ(oscuro.radioInterior, 2.8);
    EXPECT_DOUBLE_EQ(oscuro.radioExterior, 8);
    EXPECT_DOUBLE_EQ(oscuro.opacidadInterior, 0.425);
    EXPECT_DOUBLE_EQ(oscuro.opacidadExterior, 0.225);
    const auto claro = BrilloNeon::de(Paleta::de(false), 8, 0.5);
    EXPECT_DOUBLE_EQ(claro.opacidadInterior, 0.2125);
    EXPECT_DOUBLE_EQ(claro.opacidadExterior, 0.1125);
    EXPECT_EQ(BrilloNeon::de(Paleta::de(true), 8, 0).opacidadExterior, 0);
}

TEST(OndaPista, AltoDeCadaBarra) {
    struct Caso {
        double nivel, alto, esperado;
    };
    const Caso casos[] = {{0, 24, 3},   {-1, 24, 3},  {0.5, 24, 12}, {0.999, 24, 23.976},
                          {1, 24, 24},  {7, 24, 24},  {0.05, 24, 3}, {std::numeric_limits<double>::quiet_NaN(), 24, 3}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(altoBarraOnda(c.nivel, c.alto), c.esperado) << c.nivel;
}

TEST(SuperficiePanel, HacesYResplandorCrecenConLaSuperficie) {
    const HazSuperficie h0 = HazSuperficie::de(0, 420, 640, true);
    EXPECT_DOUBLE_EQ(h0.ancho, 420 * 0.16);
    EXPECT_DOUBLE_EQ(h0.alto, 640 * 0.62);
    EXPECT_DOUBLE_EQ(h0.giro, -24);
    EXPECT_DOUBLE_EQ(h0.centroX, 420 * 0.18);
    EXPECT_DOUBLE_EQ(h0.centroY, 640 * 0.08);
    EXPECT_EQ(rgb(h0.color), 0x46F0B0u);
    EXPECT_EQ(h0.opacidad, 0.16);
    // On light backgrounds the first beam is ice like the second.
    EXPECT_EQ(rgb(HazSuperficie::de(0, 420, 640, false).color), 0x7ED4FCu);
    EXPECT_EQ(HazSuperficie::de(0, 420, 640, false).opacidad, 0.10);
    const HazSuperficie h2 = HazSuperficie::de(2, 420, 640, false);
    EXPECT_EQ(rgb(h2.color), 0xB08CFFu);
    EXPECT_DOUBLE_EQ(h2.giro, -6);
    EXPECT_DOUBLE_EQ(h2.centroX, 420 * 0.82);

    // Twice as wide: every beam width, beam position and the glow's width and radius double.
    for (int i = 0; i < 3; ++i) {
        const HazSuperficie a = HazSuperficie::de(i, 420, 640, true), b = HazSuperficie::de(i, 840, 640, true);
        EXPECT_DOUBLE_EQ(b.ancho, 2 * a.ancho);
        EXPECT_DOUBLE_EQ(b.centroX, 2 * a.centroX);
    }
    const ResplandorSuperficie r = ResplandorSuperficie::de(420, 640, true), r2 = ResplandorSuperficie::de(840, 640, true);
    EXPECT_DOUBLE_EQ(r2.ancho, 2 * r.ancho);
    EXPECT_DOUBLE_EQ(r2.radioFinal, 2 * r.radioFinal);
    EXPECT_DOUBLE_EQ(r.centroY, 640 * 1.08);
    EXPECT_NEAR(r.centro.alphaF(), 0.55, 0.005);
    EXPECT_NEAR(ResplandorSuperficie::de(420, 640, false).centro.alphaF(), 0.40, 0.005);
    EXPECT_EQ(ResplandorSuperficie::de(420, 640, false).opacidad, 0.16);
}

TEST(Iniciales, PrimerasLetrasSinPalabrasVacias) {
    struct Caso {
        QString titulo, esperado;
    };
    const Caso casos[] = {
        {u"Reunión de equipo"_qs, u"RE"_qs},
        {u"The state of AI"_qs, u"SA"_qs},
        {u"Q3-review: plan"_qs, u"QR"_qs},
        {u"3 de mayo"_qs, u"3M"_qs},
        {u"DEL Mar"_qs, u"M"_qs},
        {u"de la y con"_qs, u"·"_qs},
        {QString(), u"·"_qs},
        {u"   --- !!"_qs, u"·"_qs},
        // A letter with its combining accent is one character, and stays whole.
        {u"e\u0301xito total"_qs, u"E\u0301T"_qs},
        // Full upper-casing: one letter may become two.
        {u"ßpiel und"_qs, u"SSU"_qs},
        {u"über Café"_qs, u"ÜC"_qs},
        {u"Ελληνικά μάθημα"_qs, u"ΕΜ"_qs},
    };
    for (const Caso& c : casos) EXPECT_EQ(Iniciales::de(c.titulo), c.esperado) << c.titulo.toStdString();
}

TEST(Fechas, RelojYDuracion) {
    struct Reloj {
        double segundos;
        const char* esperado;
    };
    const Reloj relojes[] = {{0, "00:00"},        {59.9, "00:59"},      {3599, "59:59"}, {3600, "1:00:00"},
                             {36000, "10:00:00"}, {-5, "00:00"},        {310, "05:10"},  {7261.7, "2:01:01"}};
    for (const Reloj& r : relojes) EXPECT_EQ(Fechas::reloj(r.segundos), QString::fromUtf8(r.esperado)) << r.segundos;

    struct Duracion {
        double segundos;
        QString esperado;
    };
    const Duracion duraciones[] = {
        {29, locf("%lld min", {1})},          {89, locf("%lld min", {1})},
        {90, locf("%lld min", {2})},          {3569, locf("%lld min", {59})},
        {3570, locf("%lld h %02lld min", {1, 0})}, {7260, locf("%lld h %02lld min", {2, 1})},
        {-100, locf("%lld min", {1})},        {0, locf("%lld min", {1})},
    };
    for (const Duracion& d : duraciones) EXPECT_EQ(Fechas::duracion(d.segundos), d.esperado) << d.segundos;
}

TEST(Fechas, HoyAyerYElDiaEnElOrdenDelIdioma) {
    const QDateTime ahora(QDate(2026, 3, 18), QTime(22, 30));
    EXPECT_EQ(Fechas::dia(QDateTime(QDate(2026, 3, 18), QTime(0, 0, 5)), ahora), loc("Hoy"));
    EXPECT_EQ(Fechas::dia(QDateTime(QDate(2026, 3, 17), QTime(23, 59)), ahora), loc("Ayer"));
    const QString otroDia = Fechas::dia(QDateTime(QDate(2026, 3, 16), QTime(12, 0)), ahora);
    EXPECT_NE(otroDia, loc("Ayer"));
    EXPECT_TRUE(otroDia.contains(u"16"_qs)) << otroDia.toStdString();
    EXPECT_NE(Fechas::dia(QDateTime(QDate(2026, 3, 19), QTime(1, 0)), ahora), loc("Hoy"));
    // Crossing New Year's Eve and a leap day.
    EXPECT_EQ(Fechas::dia(QDateTime(QDate(2025, 12, 31), QTime(20, 0)), QDateTime(QDate(2026, 1, 1), QTime(8, 0))),
              loc("Ayer"));
    EXPECT_EQ(Fechas::dia(QDateTime(QDate(2028, 2, 29), QTime(20, 0)), QDateTime(QDate(2028, 3, 1), QTime(8, 0))),
              loc("Ayer"));

    EXPECT_EQ(Fechas::diaYHora(QDateTime(QDate(2026, 3, 18), QTime(9, 5)), ahora), loc("Hoy") + u", 09:05"_qs);

    EXPECT_EQ(Fechas::plantillaDiaMes(QLocale(u"es"_qs)), u"d MMM"_qs);
    EXPECT_EQ(Fechas::plantillaDiaMes(QLocale(u"en_US"_qs)), u"MMM d"_qs);
    EXPECT_EQ(Fechas::plantillaDiaMes(QLocale(u"en_GB"_qs)), u"d MMM"_qs);
}
