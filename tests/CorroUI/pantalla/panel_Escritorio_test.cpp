// The floating window and the panel of the real program on a desktop with a window manager:
// every workspace, and the tray at the top and at the bottom.
#include "tests/fixtures/ventanas/EscritorioPropio.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/NucleosOcupados.h"
#include "tests/fixtures/ProgramaReal.h"
#include "bench/fotograma/PantallaX.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

using pruebas::EscritorioPropio;
using pruebas::ProgramaReal;
using pruebas::VentanaX;

using pruebas::kTitulo;
using pruebas::kOrbe;
using pruebas::kPanel;

class PanelEnEscritorio : public ::testing::Test {
protected:
    // Past the first-run setup: the program starts as the orb.
    void configurado() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
    }

    // Starts the program on a desktop with a tray and finds its icon there once its orb is up;
    // nothing when a step fails.
    static std::optional<VentanaX> iconoTrasArrancar(ProgramaReal& p) {
        if (!p.arrancar() || !p.esperarVentana(kTitulo, kOrbe)) return std::nullopt;
        return p.esperarIconoDeBandeja();
    }

    pruebas::HogarTemporal hogar;
};

QImage imagen(const QByteArray& png) { return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32); }

// What the X server shows of a window, as an image (null when it cannot be read).
QImage foto(const VentanaX& ventana) { return imagen(ProgramaReal::png(ventana)); }

// The colour the screen shows at a point, read from the root window; none when unreadable.
std::optional<QRgb> enPantalla(QPoint punto) {
    const QImage pixel = imagen(ProgramaReal::pngDePantalla(QRect(punto, QSize(1, 1))));
    if (pixel.isNull()) return std::nullopt;
    return pixel.pixel(0, 0) & 0xFFFFFF;
}

// The point shows `color` now and keeps showing it for a second (a window the server has just
// uncovered may show what was under it for a moment before it draws itself).
bool muestraYSigue(QPoint punto, QRgb color) {
    const auto muestra = [&] { return enPantalla(punto) == color; };
    if (!pruebas::esperarQue(muestra, std::chrono::seconds(20))) return false;
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(100);
        if (!muestra()) return false;
    }
    return true;
}

// A compositing manager of the test desktop, stopped when it goes.
class Compositor {
public:
    bool arrancar() {
        proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso_.start(QStringLiteral("xcompmgr"), {});
        return proceso_.waitForStarted();
    }
    void parar() {
        proceso_.terminate();
        proceso_.waitForFinished();
    }
    ~Compositor() { parar(); }

private:
    QProcess proceso_;
};

// The orb's window corner is outside its circle: the desktop shows there whether a compositor
// blends the clear corner or, without one, the window is cut to the circle. Never a black square.
TEST_F(PanelEnEscritorio, LaEsquinaDelOrbeMuestraElEscritorioConYSinCompositor) {
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    constexpr QRgb gris = 0x808080;
    ASSERT_EQ(QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#808080")}), 0);
    Compositor compositor;
    ASSERT_TRUE(compositor.arrancar());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
    ASSERT_TRUE(orbe);
    const QPoint esquina = orbe->geometria.topLeft() + QPoint(2, 2);
    // The orb itself is drawn: its middle is not the desktop.
    ASSERT_TRUE(pruebas::esperarQue([&] {
        const auto c = enPantalla(orbe->geometria.center());
        return c && *c != gris;
    }));
    EXPECT_TRUE(muestraYSigue(esquina, gris)) << "con compositor: " << std::hex << enPantalla(esquina).value_or(1);
    compositor.parar();
    EXPECT_TRUE(muestraYSigue(esquina, gris)) << "sin compositor: " << std::hex << enPantalla(esquina).value_or(1);
    // Inside the circle, outside the ring of light: the orb's own night, never a pale disc.
    const QPoint margen(orbe->geometria.left() + 5, orbe->geometria.center().y());
    const auto deNoche = [&] {
        const std::optional<QRgb> c = enPantalla(margen);
        constexpr QRgb noche = 0x0E1A2B;
        return c && std::abs(qRed(*c) - qRed(noche)) <= 4 && std::abs(qGreen(*c) - qGreen(noche)) <= 4 &&
               std::abs(qBlue(*c) - qBlue(noche)) <= 4;
    };
    EXPECT_TRUE(pruebas::esperarQue(deNoche, std::chrono::seconds(20))) << std::hex << enPantalla(margen).value_or(1);
    ASSERT_TRUE(compositor.arrancar());
    EXPECT_TRUE(muestraYSigue(esquina, gris)) << "con compositor otra vez: " << std::hex
                                             << enPantalla(esquina).value_or(1);
    compositor.parar();
    EXPECT_TRUE(muestraYSigue(esquina, gris)) << "sin compositor otra vez: " << std::hex
                                             << enPantalla(esquina).value_or(1);
    EXPECT_TRUE(p.terminar());
}

// A click on the desktop beside the panel that hangs from the tray folds it, as a menu would.
TEST_F(PanelEnEscritorio, UnClicFueraPliegaElPanelDeLaBandeja) {
    EscritorioPropio escritorio(EscritorioPropio::Bandeja::arriba);
    ASSERT_TRUE(escritorio.listo());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const std::optional<VentanaX> icono = iconoTrasArrancar(p);
    ASSERT_TRUE(icono);
    ASSERT_TRUE(ProgramaReal::clic(*icono, icono->geometria.center() - icono->geometria.topLeft()));
    const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
    ASSERT_TRUE(panel);
    // The side of the screen the panel leaves free.
    const VentanaX pantalla{0, {}, QRect(0, 0, 1280, 800)};
    const QPoint fuera(panel->geometria.center().x() > 640 ? 100 : 1180, 400);
    ASSERT_FALSE(panel->geometria.contains(fuera));
    ASSERT_TRUE(ProgramaReal::clic(pantalla, fuera));
    EXPECT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    EXPECT_TRUE(p.terminar());
}

// The orb in the header of the open panel moves every time the panel opens: two looks at its
// place differ while the wordmark beside it stays still (so the panel's own opening is over).
TEST_F(PanelEnEscritorio, ElOrbeDeLaCabeceraSeMueveEnCadaApertura) {
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
    ASSERT_TRUE(orbe);
    // In the window: the 32-point shadow margin, then the header's orb and the wordmark after it.
    const QRect sitioOrbe(46, 44, 36, 36);
    const QRect sitioMarca(100, 48, 90, 16);
    for (int apertura = 1; apertura <= 4; ++apertura) {
        SCOPED_TRACE(apertura);
        ASSERT_TRUE(ProgramaReal::clic(*orbe, {38, 38}));
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
        ASSERT_TRUE(panel);
        QImage antes = foto(*panel);
        int vistas = 0, sinFoto = 0, marcaMovida = 0;
        const bool seMueve = pruebas::esperarQue(
            [&] {
                const QImage ahora = foto(*panel);
                ++vistas;
                if (ahora.isNull() || antes.isNull() || ahora.copy(sitioMarca) != antes.copy(sitioMarca)) {
                    sinFoto += ahora.isNull() || antes.isNull();
                    marcaMovida += !ahora.isNull() && !antes.isNull();
                    antes = ahora;
                    return false;
                }
                return ahora.copy(sitioOrbe) != antes.copy(sitioOrbe);
            },
            std::chrono::seconds(20));
        EXPECT_TRUE(seMueve) << "looks " << vistas << ", without picture " << sinFoto << ", wordmark moved "
                             << marcaMovida;
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
        ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe));
    }
    EXPECT_TRUE(p.terminar());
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
    // Nor did it come back into the taskbar.
    EXPECT_TRUE(pruebas::esperarQue([&] {
        return ProgramaReal::propiedad(orbe->id, QStringLiteral("_NET_WM_STATE")).contains(u"_NET_WM_STATE_SKIP_TASKBAR");
    }));
    EXPECT_TRUE(p.terminar());
}

// The open panel left alone draws no more frames than its idle orb asks for: 20 a second. The
// program logs the frames its floating window has drawn once a second, each line stamped with its
// own clock, so the rate comes from the program's times and not from when the lines were read. The
// program may still be busy with the panel's first frames when its window maps (software rendering
// and sanitizers make that seconds, and a busy interface logs nothing): the count starts three
// seconds, by its clock, after the first line and after the last pause between lines, and runs ten.
TEST_F(PanelEnEscritorio, ElPanelAbiertoEnReposoDibujaAlRitmoDelOrbe) {
    constexpr int porSegundo = 20;
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    p.proceso().setProcessChannelMode(QProcess::SeparateChannels);
    p.ponerVariable(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tertulio.cuadros.info=true"));
    p.ponerVariable(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time process} %{message}"));
    ASSERT_TRUE(p.arrancar());
    const std::optional<VentanaX> orbe = p.esperarVentana(kTitulo, kOrbe);
    ASSERT_TRUE(orbe);
    ASSERT_TRUE(ProgramaReal::clic(*orbe, {38, 38}));
    ASSERT_TRUE(p.esperarVentana(kTitulo, kPanel));
    // What it logged before the panel mapped says nothing of the panel.
    p.proceso().readAllStandardError();
    // The pointer off the panel.
    ASSERT_FALSE(pruebas::salidaDe(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"),
                                                               QStringLiteral("0"), QStringLiteral("getmouselocation")})
                     .isEmpty());
    struct Cuenta {
        double segundo;
        qint64 cuadros;
    };
    std::vector<Cuenta> cuentas;
    QByteArray resto;
    // The first count three seconds past the first line and the last pause, and the newest once ten
    // seconds past that.
    const auto tramo = [&]() -> std::optional<std::pair<Cuenta, Cuenta>> {
        if (cuentas.empty()) return std::nullopt;
        double calma = cuentas.front().segundo;
        for (std::size_t i = 1; i < cuentas.size(); ++i)
            if (cuentas[i].segundo - cuentas[i - 1].segundo > 1.5) calma = cuentas[i].segundo;
        const auto primera = std::find_if(cuentas.begin(), cuentas.end(),
                                          [&](const Cuenta& c) { return c.segundo >= calma + 3; });
        if (primera == cuentas.end() || cuentas.back().segundo - primera->segundo < 10) return std::nullopt;
        return std::pair{*primera, cuentas.back()};
    };
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            resto += p.proceso().readAllStandardError();
            const qsizetype fin = resto.lastIndexOf('\n');
            for (const QByteArray& linea : resto.left(std::max<qsizetype>(fin, 0)).split('\n')) {
                const qsizetype i = linea.indexOf(" cuadros flotante ");
                if (i >= 0) cuentas.push_back({linea.left(i).toDouble(), linea.mid(i + 18).trimmed().toLongLong()});
            }
            resto.remove(0, fin + 1);
            return tramo().has_value();
        },
        std::chrono::seconds(60)))
        << cuentas.size() << " counts logged";
    const auto [antes, despues] = *tramo();
    const double segundos = despues.segundo - antes.segundo;
    const qint64 cuadros = despues.cuadros - antes.cuadros;
    // A count is read while the next frame may be on its way: one frame either end.
    EXPECT_LE(cuadros, qint64(segundos * porSegundo) + 2) << cuadros << " frames in " << segundos << " s";
    EXPECT_GT(cuadros, qint64(segundos)) << "the orb of the open panel moves";
    EXPECT_TRUE(p.terminar());
}

// Whether a picture of the panel shows anything of it: more than a hundredth of it unlike the
// colour most of it has (a window mapped black, or only cleared to its background, does not).
bool muestraAlgo(const QImage& f) {
    if (f.isNull()) return false;
    QHash<QRgb, qint64> cuantos;
    for (int y = 0; y < f.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(f.constScanLine(y));
        for (int x = 0; x < f.width(); ++x) ++cuantos[fila[x] & 0xFFFFFF];
    }
    const qint64 comun = *std::max_element(cuantos.cbegin(), cuantos.cend());
    return double(f.width() * f.height() - comun) > 0.01 * f.width() * f.height();
}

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
        // The panel's screen once it is drawn and has settled: two pictures in a row alike, with
        // something on the panel inside its border (its bare surface alone has nothing). On a
        // busy machine the screen's content may follow its empty surface by many seconds.
        const QRect dentro = QRect(QPoint(0, 0), panel->geometria.size()).adjusted(48, 48, -48, -48);
        QImage inicio;
        bool conContenido = false;
        double entreDos = 0;
        ASSERT_TRUE(pruebas::esperarQue(
            [&] {
                const QImage antes = foto(*panel);
                inicio = foto(*panel);
                conContenido = muestraAlgo(antes.copy(dentro));
                entreDos = diferencia(antes, inicio);
                return conContenido && entreDos < 0.005;
            },
            std::chrono::seconds(60)))
            << "con contenido " << conContenido << ", entre las dos últimas " << entreDos;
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
        const std::optional<VentanaX> icono = iconoTrasArrancar(p);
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

// With the panel hanging from the tray, the tray icon under the clear margin of the panel's
// window still answers: a left click on it folds the panel, a second opens it again, and a right
// click opens the tray's menu; at the top and at the bottom. Only the drawn panel takes clicks.
TEST_F(PanelEnEscritorio, ConElPanelAbiertoElIconoDeLaBandejaResponde) {
    for (const auto bandeja : {EscritorioPropio::Bandeja::arriba, EscritorioPropio::Bandeja::abajo}) {
        SCOPED_TRACE(bandeja == EscritorioPropio::Bandeja::arriba ? "arriba" : "abajo");
        EscritorioPropio escritorio(bandeja);
        ASSERT_TRUE(escritorio.listo());
        configurado();
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        const std::optional<VentanaX> icono = iconoTrasArrancar(p);
        ASSERT_TRUE(icono);
        const QPoint enElIcono = icono->geometria.center() - icono->geometria.topLeft();
        const auto abierto = [&] { return p.esperarVentana(kTitulo, kPanel, std::chrono::seconds(1)).has_value(); };

        ASSERT_TRUE(ProgramaReal::clic(*icono, enElIcono));
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
        ASSERT_TRUE(panel);
        // The window's margin lies over the icon: without the input shape it would take the click.
        ASSERT_TRUE(panel->geometria.intersects(icono->geometria));
        // Grown to its size.
        QThread::msleep(1000);
        ASSERT_TRUE(ProgramaReal::clic(*icono, enElIcono));
        EXPECT_TRUE(pruebas::esperarQue([&] { return !abierto(); }, std::chrono::seconds(20)));

        ASSERT_TRUE(ProgramaReal::clic(*icono, enElIcono));
        ASSERT_TRUE(p.esperarVentana(kTitulo, kPanel));
        QThread::msleep(1000);
        const QList<VentanaX> antes = p.ventanas();
        ASSERT_TRUE(ProgramaReal::clic(*icono, enElIcono, 3));
        // The menu: a window of the program that was not there.
        std::optional<VentanaX> menu;
        EXPECT_TRUE(pruebas::esperarQue([&] {
            for (const VentanaX& v : p.ventanas()) {
                if (std::none_of(antes.begin(), antes.end(), [&](const VentanaX& a) { return a.id == v.id; })) menu = v;
            }
            return menu.has_value();
        }));
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
        EXPECT_TRUE(p.terminar());
    }
}

// Where the onboarding's first step has its light text: the box round the near-white pixels below
// its orb (the header and the orb's glow stay out), down to the foot.
QRect textoDelPaso(const QImage& f) {
    QRect caja;
    for (int y = 300; y < 600 && y < f.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(f.constScanLine(y));
        for (int x = 32; x < f.width() - 32; ++x) {
            if (qRed(fila[x]) >= 220 && qGreen(fila[x]) >= 220 && qBlue(fila[x]) >= 220) caja |= QRect(x, y, 1, 1);
        }
    }
    return caja;
}

// A first launch shows its onboarding laid out from its first frame on: the first picture of the
// panel that shows anything inside its border has the first step's text where it stays once the shadows, glows
// and surface have come (or after 20 s, when they came with that first frame). On a desktop of
// its own: a window read without a compositor shows whatever lies over it, and on the shared
// display other tests' notices and windows come and go over the panel's corner.
TEST_F(PanelEnEscritorio, ElPrimerArranqueSeVeEnSuSitioDesdeElPrimerFotograma) {
    EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    // The first window seen is the panel itself, not the orb it would grow from.
    std::optional<VentanaX> primeraVentana;
    ASSERT_TRUE(pruebas::esperarQue([&] {
        const QList<VentanaX> vistas = p.ventanas();
        if (!vistas.isEmpty()) primeraVentana = vistas.first();
        return primeraVentana.has_value();
    }));
    EXPECT_EQ(primeraVentana->geometria.size(), kPanel);
    const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel);
    ASSERT_TRUE(panel);
    // Before its first frame the X server fills the window with its plain background colour,
    // which is nothing yet.
    const QRect dentro = QRect(QPoint(0, 0), panel->geometria.size()).adjusted(48, 48, -48, -48);
    QImage primera;
    ASSERT_TRUE(pruebas::esperarQue([&] { return muestraAlgo((primera = foto(*panel)).copy(dentro)); },
                                    std::chrono::seconds(60)));
    QImage despues;
    pruebas::esperarQue([&] { return diferencia(primera, despues = foto(*panel)) > 0.05; }, std::chrono::seconds(20));
    QThread::msleep(500);
    despues = foto(*panel);
    const QRect antes = textoDelPaso(primera);
    const QRect luego = textoDelPaso(despues);
    ASSERT_FALSE(luego.isEmpty());
    EXPECT_FALSE(antes.isEmpty()) << "the first frame has no text under its orb";
    for (const auto& [a, b] : {std::pair{antes.left(), luego.left()}, {antes.top(), luego.top()},
                               {antes.right(), luego.right()}, {antes.bottom(), luego.bottom()}})
        EXPECT_NEAR(a, b, 2);
    EXPECT_TRUE(p.terminar());
}


// What a first launch showed, read frame by frame from the X server: the times from exec, and
// the frames that were neither a plain fill nor the whole onboarding in its place.
struct PrimerArranque {
    qint64 mapeada = -1;  // ms from exec to the panel's window mapped
    qint64 vista = -1;    // ms from exec to its first frame that shows something
    int fotogramas = 0;
    QStringList malos;
    QRect ventana;
    QRect icono;  // the program's tray icon, once its panel has settled
};

// The colour most of a picture has, and the share of its pixels within 24 of it in every channel.
std::pair<QRgb, double> colorLlano(const QImage& f) {
    QHash<QRgb, qint64> cuantos;
    for (int y = 0; y < f.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(f.constScanLine(y));
        for (int x = 0; x < f.width(); ++x) ++cuantos[fila[x] & 0xFFFFFF];
    }
    const auto mas = std::max_element(cuantos.cbegin(), cuantos.cend());
    const QRgb llano = mas.key();
    qint64 cerca = 0;
    for (auto i = cuantos.cbegin(); i != cuantos.cend(); ++i) {
        if (std::abs(qRed(i.key()) - qRed(llano)) <= 24 && std::abs(qGreen(i.key()) - qGreen(llano)) <= 24 &&
            std::abs(qBlue(i.key()) - qBlue(llano)) <= 24)
            cerca += i.value();
    }
    return {llano, double(cerca) / (double(f.width()) * f.height())};
}

bool parecido(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
           std::abs(qBlue(a) - qBlue(b)) <= 24;
}

// Starts the real program for a new user and reads the screen where its panel is, as fast as the
// X server answers, from the moment its window maps until its onboarding has shown for
// `asentado` (the shadows, glows and surface follow the first frame). Every frame read is then
// judged against the last: the panel's drawn part (inside the 32-pixel shadow margin) is one plain
// colour, the panel's own or the desktop's, or it has the step's text where the last has it and
// differs from it in less than a fifth of its pixels (the living orb and the effects that came
// after). The desktop is plain grey, so that what shows through is known.
PrimerArranque primerArranque(std::chrono::milliseconds asentado) {
    PrimerArranque r;
    pruebas::HogarTemporal nuevo;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        r.malos << QStringLiteral("no display");
        return r;
    }
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t atomo = pantalla_x::atomoPid(c);
    struct Fotograma {
        qint64 ms;
        QImage reducido;  // half size, for the comparison with the last
        QRect texto;      // the step's text, at full size
        std::pair<QRgb, double> llano;
    };
    std::vector<Fotograma> vistos;
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    QElapsedTimer reloj;
    reloj.start();
    if (!p.arrancar()) r.malos << QStringLiteral("not started");
    std::optional<pantalla_x::Zona> zona;
    qint64 contenido = -1;
    while (p.proceso().state() == QProcess::Running && reloj.elapsed() < 60'000) {
        if (!zona) {
            zona = pantalla_x::buscar(c, raiz, atomo, uint32_t(p.pid()), 200);
            if (!zona) continue;
            r.mapeada = reloj.elapsed();
            r.ventana = QRect(zona->x, zona->y, zona->ancho, zona->alto);
        }
        // Only what lies on the screen can be read: a panel at the screen's edge has part of its
        // shadow margin off it, which counts as the desktop.
        const QRect enPantalla = r.ventana & QRect(0, 0, 1280, 800);
        const std::vector<uint32_t> pixeles =
            pantalla_x::leer(c, raiz, {enPantalla.x(), enPantalla.y(), enPantalla.width(), enPantalla.height()});
        const qint64 ahora = reloj.elapsed();
        if (pixeles.empty()) continue;
        QImage foto(r.ventana.size(), QImage::Format_RGB32);
        foto.fill(QColor(QRgb(0x808080)));
        {
            QPainter pintor(&foto);
            pintor.drawImage(enPantalla.topLeft() - r.ventana.topLeft(),
                             QImage(reinterpret_cast<const uchar*>(pixeles.data()), enPantalla.width(),
                                    enPantalla.height(), QImage::Format_RGB32));
        }
        const QImage panel = foto.copy(QRect(QPoint(0, 0), foto.size()).adjusted(32, 32, -32, -32));
        Fotograma f{ahora, panel.scaled(panel.size() / 2), textoDelPaso(foto), colorLlano(panel)};
        if (contenido < 0 && muestraAlgo(panel)) contenido = ahora;
        if (vistos.empty() || diferencia(vistos.back().reducido, f.reducido) > 0 || vistos.back().texto != f.texto)
            vistos.push_back(std::move(f));
        if (contenido >= 0 && ahora - contenido > asentado.count()) break;
    }
    xcb_disconnect(c);
    if (const std::optional<VentanaX> icono = p.esperarIconoDeBandeja()) r.icono = icono->geometria;
    p.terminar();
    if (vistos.empty() || contenido < 0) {
        r.malos << QStringLiteral("nothing shown");
        return r;
    }
    r.vista = contenido;
    r.fotogramas = int(vistos.size());
    const Fotograma& ultimo = vistos.back();
    if (ultimo.texto.isEmpty()) r.malos << QStringLiteral("the last frame has no step text");
    for (const Fotograma& f : vistos) {
        const bool llano = f.llano.second >= 0.995 && (parecido(f.llano.first, 0x808080) ||
                                                        parecido(f.llano.first, ultimo.llano.first));
        const bool entero = !f.texto.isEmpty() && std::abs(f.texto.left() - ultimo.texto.left()) <= 2 &&
                            std::abs(f.texto.top() - ultimo.texto.top()) <= 2 &&
                            std::abs(f.texto.right() - ultimo.texto.right()) <= 2 &&
                            std::abs(f.texto.bottom() - ultimo.texto.bottom()) <= 2 &&
                            diferencia(f.reducido, ultimo.reducido) < 0.2;
        if (!llano && !entero) {
            r.malos << QStringLiteral("%1 ms after mapping: plain %2 of #%3, text %4,%5 %6x%7, differs %8")
                           .arg(f.ms - r.mapeada)
                           .arg(f.llano.second, 0, 'f', 3)
                           .arg(f.llano.first, 6, 16, QLatin1Char('0'))
                           .arg(f.texto.x())
                           .arg(f.texto.y())
                           .arg(f.texto.width())
                           .arg(f.texto.height())
                           .arg(diferencia(f.reducido, ultimo.reducido), 0, 'f', 3);
        }
    }
    return r;
}

// A new user's first launch on a busy machine (every core kept busy by other programs), with the
// tray at the top and at the bottom, with and without a compositor: the panel hangs from the
// tray icon from its mapping on, and every frame the X server shows of it until its onboarding
// has settled is either a plain fill or the whole onboarding in its place: never the orb, never
// the onboarding's parts without their card. TERTULIO_PRIMEROS_ARRANQUES launches per desktop
// (1 unless set), and TERTULIO_PRIMEROS_ARRANQUES_EN_REPOSO set leaves the cores alone; each launch's
// times are printed.
TEST_F(PanelEnEscritorio, ElPrimerArranqueCuelgaDeLaBandejaYCadaFotogramaEsLlanoOEntero) {
    const int veces = std::max(1, qEnvironmentVariableIntValue("TERTULIO_PRIMEROS_ARRANQUES"));
    std::optional<pruebas::NucleosOcupados> ocupados;
    if (!qEnvironmentVariableIsSet("TERTULIO_PRIMEROS_ARRANQUES_EN_REPOSO")) ocupados.emplace();
    // Launch after launch, each on every desktop in turn, so that a long run's load falls on all alike.
    for (int vez = 1; vez <= veces; ++vez) {
        SCOPED_TRACE(vez);
        for (const auto bandeja : {EscritorioPropio::Bandeja::arriba, EscritorioPropio::Bandeja::abajo}) {
            for (const bool conCompositor : {false, true}) {
                const bool arriba = bandeja == EscritorioPropio::Bandeja::arriba;
                const QString ajuste = QStringLiteral("%1 %2").arg(arriba ? u"arriba" : u"abajo",
                                                                   conCompositor ? u"con compositor" : u"sin compositor");
                SCOPED_TRACE(ajuste.toStdString());
                EscritorioPropio escritorio(bandeja);
                ASSERT_TRUE(escritorio.listo());
                ASSERT_EQ(QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#808080")}),
                          0);
                Compositor compositor;
                if (conCompositor) {
                    ASSERT_TRUE(compositor.arrancar());
                }
                const PrimerArranque r = primerArranque(std::chrono::seconds(4));
                std::printf("primer arranque, %s, %d: ventana %lld ms, fotograma %lld ms tras ella, %d fotogramas, "
                            "%lld malos\n",
                            qPrintable(ajuste), vez, r.mapeada, r.vista - r.mapeada, r.fotogramas,
                            static_cast<long long>(r.malos.size()));
                std::fflush(stdout);
                EXPECT_TRUE(r.malos.isEmpty()) << r.malos.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(r.ventana.size(), kPanel);
                // Hanging from the icon: beside it at the tray's edge, across its column.
                const QRect dibujado = r.ventana.adjusted(32, 32, -32, -32);
                ASSERT_FALSE(r.icono.isEmpty());
                if (arriba) {
                    EXPECT_GE(dibujado.top(), r.icono.bottom());
                    EXPECT_LE(dibujado.top(), r.icono.bottom() + 40);
                } else {
                    EXPECT_LE(dibujado.bottom(), r.icono.top());
                    EXPECT_GE(dibujado.bottom(), r.icono.top() - 40);
                }
                EXPECT_GE(r.icono.center().x(), dibujado.left());
                EXPECT_LE(r.icono.center().x(), dibujado.right());
            }
        }
    }
}

}  // namespace
