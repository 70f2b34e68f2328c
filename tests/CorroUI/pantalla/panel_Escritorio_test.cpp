// The floating window and the panel of the real program on a desktop with a window manager:
// every workspace, the tray at the top and at the bottom, a click in another window, the
// compositor coming and going, and the header orb that keeps moving after every opening.
#include "tests/fixtures/ventanas/EscritorioPropio.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <gtest/gtest.h>

namespace {

using pruebas::EscritorioPropio;
using pruebas::ProgramaReal;
using pruebas::VentanaX;

const QString kTitulo = QStringLiteral("^Tertulio$");
const QSize kOrbe{76, 76};
const QSize kPanel{484, 704};

class PanelEnEscritorio : public ::testing::Test {
protected:
    // Past the first-run setup: the program starts as the orb.
    void configurado() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
    }

    pruebas::HogarTemporal hogar;
};

// What the desktop shows far from every window, compared with a point of the screen.
bool esFondo(const QImage& foto, QPoint p) { return foto.pixelColor(p) == foto.pixelColor(4, foto.height() - 4); }

// The tray icon of the program: its small window at the edge of the screen.
std::optional<VentanaX> esperarIcono(const ProgramaReal& programa) {
    std::optional<VentanaX> icono;
    pruebas::esperarQue(
        [&] {
            for (const VentanaX& v : programa.ventanas()) {
                if (v.geometria.width() > 0 && v.geometria.width() <= 48 && v.geometria.height() <= 48) icono = v;
            }
            return icono.has_value();
        },
        std::chrono::seconds(30));
    return icono;
}

TEST_F(PanelEnEscritorio, ElOrbeSigueEnOtroEscritorio) {
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
    ASSERT_TRUE(orbe);
    EXPECT_TRUE(ProgramaReal::propiedad(orbe->id, QStringLiteral("_NET_WM_DESKTOP")).contains(u"4294967295"));
    for (int e : {1, 2, 0}) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(EscritorioPropio::cambiarDeEscritorio(e));
        // Listed only while mapped: the manager unmaps what does not belong to the workspace shown.
        EXPECT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    }
    // Opened and folded again, it is still on every workspace.
    ASSERT_TRUE(ProgramaReal::clic(*orbe, {38, 38}));
    ASSERT_TRUE(p.esperarVentana(kTitulo, kPanel));
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
    ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    ASSERT_TRUE(EscritorioPropio::cambiarDeEscritorio(3));
    EXPECT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    EXPECT_TRUE(p.terminar());
}

TEST_F(PanelEnEscritorio, ElPanelDeLaBandejaNoTapaElIcono) {
    for (const auto bandeja : {EscritorioPropio::Bandeja::arriba, EscritorioPropio::Bandeja::abajo}) {
        const bool arriba = bandeja == EscritorioPropio::Bandeja::arriba;
        SCOPED_TRACE(arriba ? "arriba" : "abajo");
        EscritorioPropio escritorio(bandeja);
        ASSERT_TRUE(escritorio.listo());
        configurado();
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(p.arrancar());
        ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe));
        const std::optional<VentanaX> icono = esperarIcono(p);
        ASSERT_TRUE(icono);
        ASSERT_EQ(icono->geometria.center().y() < 400, arriba) << icono->geometria.y();

        ASSERT_TRUE(ProgramaReal::clic(*icono, icono->geometria.center() - icono->geometria.topLeft()));
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
        ASSERT_TRUE(panel);
        // The drawn panel sits inside the window's 32-point shadow margin, beside the tray.
        const QRect dibujado = panel->geometria.adjusted(32, 32, -32, -32);
        EXPECT_FALSE(dibujado.intersects(icono->geometria)) << dibujado.y() << " " << icono->geometria.y();
        if (arriba) {
            EXPECT_GE(dibujado.top(), icono->geometria.bottom());
            EXPECT_LE(dibujado.top(), icono->geometria.bottom() + 40);
        } else {
            EXPECT_LE(dibujado.bottom(), icono->geometria.top());
            EXPECT_GE(dibujado.bottom(), icono->geometria.top() - 40);
        }
        // The icon stays within reach: a second click folds the panel.
        ASSERT_TRUE(ProgramaReal::clic(*icono, icono->geometria.center() - icono->geometria.topLeft()));
        EXPECT_TRUE(p.esperarVentana(kTitulo, kOrbe));
        EXPECT_TRUE(p.terminar());
    }
}

TEST_F(PanelEnEscritorio, UnClicEnOtraVentanaPliegaElPanel) {
    EscritorioPropio escritorio(EscritorioPropio::Bandeja::arriba);
    ASSERT_TRUE(escritorio.listo());
    configurado();
    QProcess otra;
    otra.start(QStringLiteral("xclock"), {QStringLiteral("-geometry"), QStringLiteral("160x160+80+300")});
    ASSERT_TRUE(otra.waitForStarted());
    std::optional<VentanaX> reloj;
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            const QList<VentanaX> v = ProgramaReal::ventanasDe(otra.processId());
            if (!v.isEmpty()) reloj = v.first();
            return reloj.has_value();
        },
        std::chrono::seconds(30)));

    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    const std::optional<VentanaX> icono = esperarIcono(p);
    ASSERT_TRUE(icono);
    ASSERT_TRUE(ProgramaReal::clic(*icono, icono->geometria.center() - icono->geometria.topLeft()));
    ASSERT_TRUE(p.esperarVentana(kTitulo, kPanel));
    ASSERT_TRUE(ProgramaReal::clic(*reloj, {reloj->geometria.width() / 2, reloj->geometria.height() / 2}));
    EXPECT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    EXPECT_TRUE(p.terminar());
    otra.terminate();
    otra.waitForFinished();
}

TEST_F(PanelEnEscritorio, LasEsquinasDelOrbeSiguenAlCompositor) {
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    ASSERT_TRUE(escritorio.arrancarCompositor());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
    ASSERT_TRUE(orbe);
    const QPoint esquina = orbe->geometria.topLeft() + QPoint(3, 3);
    const QPoint centro = orbe->geometria.center();
    // Between the circle's edge and the disc: the orb's own light, or its opaque ground.
    const QPoint anillo = orbe->geometria.topLeft() + QPoint(38, 4);

    // The corner shows the desktop, and goes on showing it; the orb itself is drawn.
    const auto esquinaVista = [&] {
        if (!pruebas::esperarQue([&] { return esFondo(EscritorioPropio::foto(), esquina); }, std::chrono::seconds(30))) {
            return false;
        }
        for (int i = 0; i < 5; ++i) {
            const QImage foto = EscritorioPropio::foto();
            if (!esFondo(foto, esquina) || esFondo(foto, centro)) return false;
        }
        return true;
    };
    EXPECT_TRUE(esquinaVista()) << "con compositor";

    ASSERT_TRUE(escritorio.pararCompositor());
    EXPECT_TRUE(esquinaVista()) << "sin compositor";
    // Without a compositor the inside of the circle is painted opaque, never left black.
    EXPECT_FALSE(esFondo(EscritorioPropio::foto(), anillo));

    ASSERT_TRUE(escritorio.arrancarCompositor());
    EXPECT_TRUE(esquinaVista()) << "con compositor otra vez";
    EXPECT_TRUE(p.terminar());
}

TEST_F(PanelEnEscritorio, ElOrbeDeLaCabeceraSeMueveEnCadaApertura) {
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
        ASSERT_TRUE(orbe);
        ASSERT_TRUE(ProgramaReal::clic(*orbe, {38, 38}));
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
        ASSERT_TRUE(panel);
        // The header's orb: 32 points in a 36-point frame, 14 in and 12 down from the panel's
        // corner, inside the window's 32-point margin; its light spills around it.
        const QRect cabecera(panel->geometria.topLeft() + QPoint(32 + 14 - 8, 32 + 12 - 8), QSize(52, 52));
        // The opening's own growth first comes to rest: the wordmark beside the orb stands still.
        const QRect logotipo(panel->geometria.topLeft() + QPoint(32 + 14 + 36 + 12, 32 + 12), QSize(80, 16));
        QImage quieto = EscritorioPropio::foto().copy(logotipo);
        ASSERT_TRUE(pruebas::esperarQue(
            [&] {
                const QImage ahora = EscritorioPropio::foto().copy(logotipo);
                const bool igual = ahora == quieto;
                quieto = ahora;
                return igual;
            },
            std::chrono::seconds(30)));
        QImage antes = EscritorioPropio::foto().copy(cabecera);
        int cambios = 0;
        // The light keeps moving: the picture changes again and again while the panel is open.
        EXPECT_TRUE(pruebas::esperarQue(
            [&] {
                const QImage ahora = EscritorioPropio::foto().copy(cabecera);
                if (ahora != antes) ++cambios;
                antes = ahora;
                return cambios >= 3;
            },
            std::chrono::seconds(30)));
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
    }
    EXPECT_TRUE(p.terminar());
}

}  // namespace
