// The program's own panel, driven with the keys a user presses and read back from the X server as
// pixels: a long notice breaks into lines inside the panel.
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QImage>

#include <gtest/gtest.h>


namespace {

using pruebas::ProgramaReal;
using pruebas::VentanaX;

using pruebas::kTitulo;
using pruebas::kPanel;
using pruebas::kOrbe;

QImage imagen(const VentanaX& ventana) {
    return QImage::fromData(ProgramaReal::png(ventana), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The notice colour, light or dark, as antialiased text draws it: clearly orange.
bool esAviso(QRgb c) { return qRed(c) > qGreen(c) + 30 && qGreen(c) > qBlue(c) + 30; }

class PanelReal : public ::testing::Test {
protected:
    void SetUp() override {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
    }

    // Launched, then its panel opened by a second launch, as from the desktop's menu.
    static std::optional<VentanaX> abrirPanel(ProgramaReal& p) {
        if (!p.arrancar() || !p.esperarVentana(kTitulo, kOrbe)) return std::nullopt;
        ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
        if (!segundo.arrancar() || !segundo.proceso().waitForFinished(20'000)) return std::nullopt;
        return p.esperarVentana(kTitulo, kPanel);
    }

    pruebas::HogarTemporal hogar;
};


// The recorder cannot reach any sound server: the home screen says why, in a long line that
// wraps inside the panel, clear of both edges, instead of running out of it.
TEST_F(PanelReal, UnAvisoLargoSeParteDentroDelPanel) {
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    p.ponerVariable(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + hogar.ruta() + QStringLiteral("/sin-sonido"));
    const std::optional<VentanaX> panel = abrirPanel(p);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+r")));
    QRect caja;
    const bool hayAviso = pruebas::esperarQue(
        [&] {
            const QImage foto = imagen(*panel);
            caja = {};
            for (int y = 0; y < foto.height(); ++y) {
                const auto* fila = reinterpret_cast<const QRgb*>(foto.constScanLine(y));
                for (int x = 0; x < foto.width(); ++x) {
                    if (esAviso(fila[x])) caja |= QRect(x, y, 1, 1);
                }
            }
            return caja.height() > 24;
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(hayAviso) << "no notice of two lines or more; orange pixels in " << caja.x() << "," << caja.y() << " "
                          << caja.width() << "x" << caja.height();
    EXPECT_GE(caja.left(), 16);
    EXPECT_LE(caja.right(), kPanel.width() - 16);
    EXPECT_TRUE(p.terminar());
}

}  // namespace
