// The default build, with no server, as a user runs it: the program itself on the test desktop,
// driven by clicks at the places of its panel and read back from its files and the X server.
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/Accesibles.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using pruebas::ProgramaReal;
using pruebas::VentanaX;

using pruebas::kTitulo;
using pruebas::kPanel;
using pruebas::kOrbe;
// Places of the expanded panel: the onboarding's main button, and on its account step the
// button of a copy without a server; the header, where a click only gives the panel the
// keyboard.
const QPoint kPrincipal{385, 633};
const QPoint kSeguirAqui{161, 364};
using pruebas::kZonaNeutra;
// On the AI-connection screen: its card in the settings, the Cursor row, its main button once
// opened, and the place of the row's notice below it.
const QPoint kConectaIA{242, 325};
const QPoint kFilaCursor{242, 388};
const QPoint kAnadirACursor{133, 523};
const QRect kAvisoCursor{60, 530, 370, 60};

QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Near the light look's caution colour (#854C00). The coloured edges of dark text drawn with
// subpixel smoothing come close at times, so a line of caution text is told by how many there are.
bool esAviso(QRgb c) { return std::abs(qRed(c) - 0x85) < 30 && std::abs(qGreen(c) - 0x4C) < 30 && qBlue(c) < 40; }
// How many pixels of a part of a window are in the caution colour.
int pixelesDeAviso(const VentanaX& ventana, const QRect& zona) {
    const QImage foto = QImage::fromData(ProgramaReal::png(ventana), "PNG").convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom() && y < foto.height(); ++y) {
        for (int x = zona.left(); x <= zona.right() && x < foto.width(); ++x) n += esAviso(foto.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

class SinServidor : public ::testing::Test {
protected:
    void SetUp() override {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.language"), QStringLiteral("es"));
        p.poner(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("es")});
        ASSERT_TRUE(p.sincronizar());
    }

    static void configurado() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        // The light look at any hour, for the colours read back.
        p.poner(QStringLiteral("corro.appearance"), QStringLiteral("light"));
        ASSERT_TRUE(p.sincronizar());
    }

    // The panel of a running copy, opened as from the desktop's menu: by launching it again.
    static std::optional<VentanaX> abrirPanel(ProgramaReal& p) {
        ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
        if (!segundo.arrancar() || !segundo.proceso().waitForFinished(60'000)) return std::nullopt;
        return p.esperarVentana(kTitulo, kPanel, 60s);
    }

    pruebas::HogarTemporal hogar;
};

// The first launch of a copy without a server: the account step offers no e-mail and no code;
// its one button signs in on this computer, which the program keeps in its preferences.
TEST_F(SinServidor, ElPasoDeLaCuentaSigueEnEsteOrdenador) {
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel, 60s);
    ASSERT_TRUE(panel);
    const QString preferencias = plataforma::CarpetasXdg::preferencias();
    // "Empezar" on the welcome; on the account step the main button stays off until signed in.
    const bool dentro = pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*panel, kPrincipal);
            ProgramaReal::clic(*panel, kSeguirAqui);
            return pruebas::esperarQue([&] { return leer(preferencias).contains("corro.provisional.correo"); }, 3s);
        },
        60s);
    ASSERT_TRUE(dentro) << leer(preferencias).toStdString();
    EXPECT_TRUE(leer(preferencias).contains(QStringLiteral("Sin correo, solo en este ordenador")));
    EXPECT_TRUE(p.terminar());
}

// "--demo" with a notes folder and the editor's configuration of the user's own: "Añadir a
// Cursor" answers on its row, and neither of them gets a byte or a file more.
TEST_F(SinServidor, LaDemostracionNoEscribeEnLosFicherosDelUsuario) {
    configurado();
    const QString notas = hogar.ruta() + QStringLiteral("/Notas");
    const QString cursor = hogar.ruta() + QStringLiteral("/.cursor/mcp.json");
    const QByteArray suyo = R"({"mcpServers": {"otro": {"url": "https://otro.example/mcp", "n": 9007199254740993}}})";
    ASSERT_TRUE(QDir().mkpath(notas) && QDir().mkpath(QFileInfo(cursor).path()));
    {
        QFile f(cursor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(suyo) == suyo.size());
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.markdown.carpeta"), notas);
        ASSERT_TRUE(p.sincronizar());
    }
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    p.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    ASSERT_TRUE(p.arrancar({QStringLiteral("--demo")}));
    ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe, 60s));
    const std::optional<VentanaX> panel = abrirPanel(p);
    ASSERT_TRUE(panel);
    // Each click waits for the screen it leads to, as a screen reader reads it, however long a
    // busy machine takes; then a moment for its entry to end, so the next click lands on it.
    const auto muestra = [&](const QString& texto) {
        const bool visto = pruebas::esperarQue(
            [&] { return pruebas::textosAccesibles(p.pid(), 40).contains(texto); }, 60s);
        pruebas::esperarQue([] { return false; }, 1s);
        return visto;
    };
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*panel, kZonaNeutra);
            ProgramaReal::teclas(QStringLiteral("ctrl+comma"));
            return pruebas::esperarQue(
                [&] { return pruebas::textosAccesibles(p.pid(), 40).contains(QStringLiteral("Abre Conecta tu IA")); },
                5s);
        },
        60s));
    pruebas::esperarQue([] { return false; }, 1s);
    ASSERT_TRUE(ProgramaReal::clic(*panel, kConectaIA));
    ASSERT_TRUE(muestra(QStringLiteral("Enseña los pasos")));
    ASSERT_TRUE(ProgramaReal::clic(*panel, kFilaCursor));
    ASSERT_TRUE(muestra(QStringLiteral("Oculta los pasos")));
    const bool respondida = pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*panel, kAnadirACursor);
            return pruebas::esperarQue([&] { return pixelesDeAviso(*panel, kAvisoCursor) > 10; }, 5s);
        },
        60s);
    EXPECT_TRUE(respondida);
    QFile f(cursor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), suyo);
    EXPECT_EQ(QDir(QFileInfo(cursor).path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mcp.json")});
    EXPECT_TRUE(QDir(notas).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(p.terminar());
}

}  // namespace
