// The program itself, started as the user starts it: what shows at launch, a second launch, the
// demo switch, the end through SIGTERM, a start without an X server, and the restart after a
// language change.
#include "tests/fixtures/Accesibles.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/ServicioParado.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QDBusConnection>
#include <QColor>
#include <QDBusConnectionInterface>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <iostream>

namespace {

using pruebas::ProgramaReal;

using namespace std::chrono_literals;

using pruebas::kTitulo;
using pruebas::kPanel;
using pruebas::kOrbe;
using pruebas::VentanaX;
// Points of the expanded panel: its header, where a click only gives it the keyboard; in the
// settings, the language card's choices and, once the choice differs, "Volver a abrir".
using pruebas::kZonaNeutra;
const QPoint kOpcionEspanol{205, 428};
const QPoint kOpcionIngles{280, 428};
const QPoint kVolverAAbrir{395, 489};
// What the orb says of itself to a screen reader when nothing is under way, in each language; it
// is what fills its window, two levels below the application.
const QStringList kOrbeEnEspanol{QStringLiteral("Listo"), QStringLiteral("Necesita algo de ti")};
const QStringList kOrbeEnIngles{QStringLiteral("Ready"), QStringLiteral("Needs something from you")};

class Programa : public ::testing::Test {
protected:
    void configurado() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
    }

    void enEspanol() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.language"), QStringLiteral("es"));
        p.poner(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("es")});
        ASSERT_TRUE(p.sincronizar());
    }

    static QList<qint64> copias() { return ProgramaReal::copiasEnMarcha(QStringLiteral(TERTULIO_PROGRAMA)); }

    // The expanded panel of the copy `pid`, opened as a user opens it: by launching the program again.
    static std::optional<pruebas::VentanaX> abrirPanel(qint64 pid) {
        ProgramaReal otra(QStringLiteral(TERTULIO_PROGRAMA));
        if (!otra.arrancar() || !otra.proceso().waitForFinished(60'000)) return std::nullopt;
        std::optional<pruebas::VentanaX> panel;
        pruebas::esperarQue(
            [&] {
                for (const pruebas::VentanaX& v : ProgramaReal::ventanasDe(pid))
                    if (v.geometria.size() == kPanel) panel = v;
                return panel.has_value();
            },
            60s);
        if (!panel) {
            for (const pruebas::VentanaX& v : ProgramaReal::ventanasDe(pid))
                ADD_FAILURE() << "ventana " << v.titulo.toStdString() << " " << v.geometria.width() << "x" << v.geometria.height();
            ADD_FAILURE() << "segunda copia: " << otra.proceso().exitCode() << ", copias " << copias().size();
        }
        return panel;
    }

    pruebas::HogarTemporal hogar;
};

TEST_F(Programa, ElPrimerArranqueAbreElPanel) {
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    EXPECT_TRUE(p.esperarVentana(kTitulo, {484, 704}));
    EXPECT_TRUE(p.terminar());
}

// The orb's coloured light around its disc: how many pixels of the ring between the disc and
// the window's edge are clearly coloured (the disc, the rim and the clear corners are grey).
int pixelesDeLuz(const VentanaX& orbe) {
    const QImage foto = QImage::fromData(ProgramaReal::png(orbe), "PNG").convertToFormat(QImage::Format_RGB32);
    int coloreados = 0;
    const QPointF centro(foto.width() / 2.0, foto.height() / 2.0);
    for (int y = 0; y < foto.height(); ++y) {
        for (int x = 0; x < foto.width(); ++x) {
            const double r = std::hypot(x + 0.5 - centro.x(), y + 0.5 - centro.y());
            if (r < 23 || r > 30) continue;
            const QColor c = QColor::fromRgb(foto.pixel(x, y));
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 50) ++coloreados;
        }
    }
    return coloreados;
}

// With nothing to show, the program starts as the orb alone; its first frame goes out before the
// light's shader is ready, and the light follows.
TEST_F(Programa, SinNadaPendienteSoloElOrbe) {
    for (const QStringList& argumentos : {QStringList{}, QStringList{QStringLiteral("--demo")}}) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        configurado();
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(p.arrancar(argumentos));
        const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
        ASSERT_TRUE(orbe);
        int luz = 0;
        EXPECT_TRUE(pruebas::esperarQue([&] { return (luz = pixelesDeLuz(*orbe)) > 60; }, 30s)) << luz;
        EXPECT_TRUE(p.terminar());
    }
}

TEST_F(Programa, ElSegundoArranqueAbreElPrimeroYSeVa) {
    configurado();
    ProgramaReal primero(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(primero.arrancar());
    ASSERT_TRUE(primero.esperarVentana(kTitulo, {76, 76}));
    ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(segundo.arrancar());
    ASSERT_TRUE(segundo.proceso().waitForFinished(20'000));
    EXPECT_EQ(segundo.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo.proceso().exitCode(), 0);
    EXPECT_TRUE(primero.esperarVentana(kTitulo, {484, 704}));
    EXPECT_EQ(ProgramaReal::copiasEnMarcha(QStringLiteral(TERTULIO_PROGRAMA)).size(), 1);
    EXPECT_TRUE(primero.terminar());
}

TEST_F(Programa, SigtermTerminaPorSuCamino) {
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    ASSERT_TRUE(p.esperarVentana(kTitulo, {76, 76}));
    ASSERT_TRUE(p.terminar());
    // Ended by its own path, not killed by the signal.
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.proceso().exitCode(), 0);
    // Once it is gone, a new launch is the first again.
    ProgramaReal otro(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(otro.arrancar());
    EXPECT_TRUE(otro.esperarVentana(kTitulo, {76, 76}));
    EXPECT_TRUE(otro.terminar());
}

// The X-only parts step aside on another platform: the copy starts, answers a second launch and
// ends by its own path.
TEST_F(Programa, SinServidorXArrancaYTermina) {
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    p.ponerVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(p.arrancar());
    // No window to wait for: the first copy is up once it holds the single-instance name.
    ASSERT_TRUE(pruebas::esperarQue(
        [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("ai.brumaria.tertulio")).value(); },
        60s));
    ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
    segundo.ponerVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(segundo.arrancar());
    ASSERT_TRUE(segundo.proceso().waitForFinished(60'000));
    EXPECT_EQ(segundo.proceso().exitCode(), 0);
    EXPECT_EQ(p.proceso().state(), QProcess::Running);
    // Ended by its own path, not by a crash.
    ASSERT_TRUE(p.terminar(60s));
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
}

// "Volver a abrir" after each language change, in the real settings: the old copy ends and the
// new one takes its place, exactly one running every time, speaking the new language (read as a
// screen reader reads it). Each round chooses the language the copy did not start in, which
// offers the restart only when the copy did start in the language chosen the round before.
TEST_F(Programa, VolverAAbrirDejaSiempreUnaCopia) {
    // Twenty rounds; fewer with TERTULIO_RELANZAMIENTOS while working on this test.
    const int vueltas = qEnvironmentVariableIsSet("TERTULIO_RELANZAMIENTOS")
                             ? qEnvironmentVariableIntValue("TERTULIO_RELANZAMIENTOS")
                             : 20;
    configurado();
    enEspanol();
    ProgramaReal primera(QStringLiteral(TERTULIO_PROGRAMA));
    primera.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    ASSERT_TRUE(primera.arrancar());
    ASSERT_TRUE(primera.esperarVentana(kTitulo, {76, 76}, 60s));
    qint64 actual = primera.pid();
    int unaCopia = 0;
    int enElNuevoIdioma = 0;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        SCOPED_TRACE(vuelta);
        const std::optional<pruebas::VentanaX> panel = abrirPanel(actual);
        ASSERT_TRUE(panel);
        // Settings, from the panel's keyboard shortcut.
        ASSERT_TRUE(ProgramaReal::clic(*panel, kZonaNeutra));
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+comma")));
        // Español in even rounds' copies, so English is chosen, and the other way round.
        ASSERT_TRUE(pruebas::esperarQue(
            [&] {
                ProgramaReal::clic(*panel, vuelta % 2 == 0 ? kOpcionIngles : kOpcionEspanol);
                ProgramaReal::clic(*panel, kVolverAAbrir);
                return pruebas::esperarQue([&] { return !copias().contains(actual); }, 5s);
            },
            60s));
        ASSERT_TRUE(pruebas::esperarQue([&] { return copias().size() == 1; }, 60s));
        const qint64 nueva = copias().constFirst();
        ASSERT_NE(nueva, actual);
        ASSERT_TRUE(pruebas::esperarQue([&] { return !ProgramaReal::ventanasDe(nueva).isEmpty(); }, 60s));
        if (copias() == QList<qint64>{nueva}) ++unaCopia;
        const QStringList& nuevo = vuelta % 2 == 0 ? kOrbeEnIngles : kOrbeEnEspanol;
        const QStringList& viejo = vuelta % 2 == 0 ? kOrbeEnEspanol : kOrbeEnIngles;
        QStringList leidos;
        const auto dice = [&](const QStringList& frases) {
            return std::any_of(frases.begin(), frases.end(), [&](const QString& f) { return leidos.contains(f); });
        };
        if (pruebas::esperarQue(
                [&] {
                    leidos = pruebas::textosAccesibles(nueva, 2);
                    return dice(nuevo);
                },
                60s) &&
            !dice(viejo)) {
            ++enElNuevoIdioma;
        } else {
            ADD_FAILURE() << "la copia nueva dice: " << leidos.join(u'|').toStdString();
        }
        actual = nueva;
    }
    EXPECT_EQ(unaCopia, vueltas);
    EXPECT_EQ(enElNuevoIdioma, vueltas);
    std::cout << "[ figura ] copias en marcha tras " << vueltas << " relanzamientos: " << copias().size()
              << "; vueltas con exactamente una copia: " << unaCopia << "/" << vueltas
              << "; en el idioma nuevo: " << enElNuevoIdioma << "/" << vueltas << std::endl;
    ::kill(pid_t(actual), SIGTERM);
    EXPECT_TRUE(pruebas::esperarQue([&] { return copias().isEmpty(); }, 60s));
}

// Started while the keyring does not answer (its daemon stopped with SIGSTOP), with a server
// configured, so that the account reads its session from the keyring at start: the orb is shown
// and answers a click by opening the panel, all while the keyring stays stopped.
TEST_F(Programa, ArrancaYContestaConElLlaveroParado) {
    configurado();
    const qint64 llavero = pruebas::ServicioParado::duenoEnBus(QStringLiteral("org.freedesktop.secrets"));
    ASSERT_GT(llavero, 0);
    pruebas::ServicioParado parado(llavero);
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    // Nothing listens there: the keyring is all the account waits for.
    p.ponerVariable(QStringLiteral("TERTULIO_API"), QStringLiteral("http://127.0.0.1:9/api/app"));
    ASSERT_TRUE(p.arrancar());
    const std::optional<pruebas::VentanaX> orbe = p.esperarVentana(kTitulo, {76, 76});
    ASSERT_TRUE(orbe);
    ASSERT_TRUE(ProgramaReal::clic(*orbe, QPoint(orbe->geometria.width() / 2, orbe->geometria.height() / 2)));
    EXPECT_TRUE(p.esperarVentana(kTitulo, {484, 704}));
    parado.reanudar();
    EXPECT_TRUE(p.terminar());
}

}  // namespace
