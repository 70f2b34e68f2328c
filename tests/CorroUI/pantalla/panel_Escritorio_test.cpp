// The floating window and the panel of the real program on a desktop with a window manager:
// every workspace, and the tray at the top and at the bottom.
#include "tests/fixtures/ventanas/EscritorioPropio.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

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

// What the X server shows of a window, as an image (null when it cannot be read).
QImage foto(const VentanaX& ventana) { return QImage::fromData(ProgramaReal::png(ventana)).convertToFormat(QImage::Format_RGB32); }

// The share of the pixels of two pictures of a window that differ visibly; 1 when their sizes differ.
double diferencia(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return 1;
    qint64 distintos = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(fa[x]) - qRed(fb[x])), std::abs(qGreen(fa[x]) - qGreen(fb[x])),
                                    std::abs(qBlue(fa[x]) - qBlue(fb[x]))});
            if (d > 32) ++distintos;
        }
    }
    return double(distintos) / (double(a.width()) * a.height());
}

// The settings of the real panel, reached and left by the keyboard alone: the panel takes the
// keyboard when the user opens it (a click on the orb under a window manager; a second launch on
// a bare X server), Ctrl+, shows the settings, Escape steps out of them and Return presses
// "Hecho", each back to the panel's own screen with the panel still open; Escape there folds it.
TEST_F(PanelEnEscritorio, LasTeclasDeLosAjustes) {
    for (const bool conGestor : {true, false}) {
        SCOPED_TRACE(conGestor ? "clic en el orbe, con gestor de ventanas" : "segundo arranque, sin gestor de ventanas");
        std::optional<EscritorioPropio> escritorio;
        if (conGestor) {
            escritorio.emplace();
            ASSERT_TRUE(escritorio->listo());
        }
        configurado();
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(p.arrancar());
        const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
        ASSERT_TRUE(orbe);
        if (conGestor) {
            ASSERT_TRUE(ProgramaReal::clic(*orbe, {38, 38}));
        } else {
            ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
            ASSERT_TRUE(segundo.arrancar());
            ASSERT_TRUE(segundo.proceso().waitForFinished(60'000));
        }
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
        ASSERT_TRUE(panel);
        // The panel's screen once it is drawn and has settled: two pictures in a row alike, both
        // unlike the bare surface it starts from.
        const QImage vacia = foto(*panel);
        QImage inicio;
        ASSERT_TRUE(pruebas::esperarQue([&] {
            const QImage antes = foto(*panel);
            inicio = foto(*panel);
            return diferencia(antes, vacia) > 0.02 && diferencia(antes, inicio) < 0.005;
        }));
        // The settings change about a tenth of the panel's pixels; the panel's own screen, back,
        // is as it was but for its living orb.
        double ultima = 0;
        const auto enAjustes = [&] { return (ultima = diferencia(foto(*panel), inicio)) > 0.06; };
        const auto deVuelta = [&] { return (ultima = diferencia(foto(*panel), inicio)) < 0.02; };
        for (const char* salida : {"Escape", "Return"}) {
            SCOPED_TRACE(salida);
            ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+comma")));
            ASSERT_TRUE(pruebas::esperarQue(enAjustes, std::chrono::seconds(60))) << ultima;
            ASSERT_TRUE(ProgramaReal::teclas(QString::fromLatin1(salida)));
            ASSERT_TRUE(pruebas::esperarQue(deVuelta, std::chrono::seconds(60))) << ultima;
            EXPECT_TRUE(p.esperarVentana(kTitulo, kPanel, std::chrono::seconds(1)));
        }
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
        EXPECT_TRUE(p.esperarVentana(kTitulo, kOrbe));
        EXPECT_TRUE(p.terminar());
    }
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
        EXPECT_TRUE(p.terminar());
    }
}

}  // namespace
