// The default build, with no server, as a user runs it: the program itself on the test desktop,
// driven by clicks at the places of its panel and read back from its files and the X server.
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/Accesibles.h"
#include "tests/fixtures/CarpetaSinEscritura.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/SonidoPrueba.h"
#include "tests/fixtures/ventanas/EscritorioPropio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPixmap>
#include <QScreen>
#include <QUuid>

#include <algorithm>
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
// Where the account without a server keeps its address.
const QString kClaveCorreo = QStringLiteral("corro.provisional.correo");
// On the AI-connection screen: its card in the settings, the Cursor row, its main button once
// opened, and the place of the row's notice below it.
const QPoint kConectaIA{242, 325};
const QPoint kFilaCursor{242, 388};
const QPoint kAnadirACursor{133, 523};
const QRect kAvisoCursor{60, 530, 370, 60};

// Waits until a screen reader reads `texto` in the program `pid`, however long a busy machine
// takes; `leidos`, when given, keeps the last reading for the failure's message.
bool esperarTexto(qint64 pid, const QString& texto, std::chrono::milliseconds limite = 60s,
                  QStringList* leidos = nullptr) {
    QStringList propios;
    QStringList& textos = leidos ? *leidos : propios;
    return pruebas::esperarQue(
        [&] {
            textos = pruebas::textosAccesibles(pid, 40);
            return textos.contains(texto);
        },
        limite);
}

// A screen a click leads to, as a screen reader reads it, however long a busy machine takes; then a
// moment for its entry to end, so that the next click lands on it.
bool leidoTrasElClic(qint64 pid, const QString& texto) {
    const bool visto = esperarTexto(pid, texto);
    pruebas::esperarQue([] { return false; }, 1s);
    return visto;
}

QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// From the onboarding's welcome through its account step, signed in on this computer only:
// "Empezar", then "Seguir en este ordenador", clicked again until the preferences hold the
// account, since a busy machine may take a while to show each step.
bool entrarEnEsteOrdenador(const VentanaX& panel) {
    const QString preferencias = plataforma::CarpetasXdg::preferencias();
    return pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(panel, kPrincipal);
            ProgramaReal::clic(panel, kSeguirAqui);
            return pruebas::esperarQue([&] { return leer(preferencias).contains(kClaveCorreo); }, 3s);
        },
        60s);
}

// Near the light look's caution colour (#854C00). The coloured edges of dark text drawn with
// subpixel smoothing come close at times, so a line of caution text is told by how many there are.
bool esAviso(QRgb c) { return std::abs(qRed(c) - 0x85) < 30 && std::abs(qGreen(c) - 0x4C) < 30 && qBlue(c) < 40; }
// How many pixels of a part of a picture are in the caution colour.
int pixelesDeAviso(const QImage& imagen, const QRect& zona) {
    const QImage foto = imagen.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom() && y < foto.height(); ++y) {
        for (int x = zona.left(); x <= zona.right() && x < foto.width(); ++x) n += esAviso(foto.pixel(x, y)) ? 1 : 0;
    }
    return n;
}
// The same of a part of a window as the X server shows it.
int pixelesDeAviso(const VentanaX& ventana, const QRect& zona) {
    return pixelesDeAviso(QImage::fromData(ProgramaReal::png(ventana), "PNG"), zona);
}

// A window of the program that was not among `antes`, once one shows within `limite`.
std::optional<VentanaX> ventanaNueva(const ProgramaReal& p, const QList<VentanaX>& antes, std::chrono::milliseconds limite) {
    std::optional<VentanaX> nueva;
    pruebas::esperarQue(
        [&] {
            for (const VentanaX& v : p.ventanas()) {
                if (std::none_of(antes.begin(), antes.end(), [&](const VentanaX& a) { return a.id == v.id; })) nueva = v;
            }
            return nueva.has_value();
        },
        limite);
    return nueva;
}

// The folder chooser of the panel's "Elegir carpeta…" button, named `elegir` in the interface's
// language: the window it opens. The wheel brings the button into the panel, between its header
// and its footer, below the AI rows; it is clicked where it shows until the chooser comes, since
// the screen's entry may still move it.
std::optional<VentanaX> abrirSelectorDeCarpeta(const ProgramaReal& p, const VentanaX& panel, const QString& elegir) {
    const QRect entreHeaderYPie = panel.geometria.adjusted(32, 32 + 58, -32, -32 - 74);
    const QList<VentanaX> antes = p.ventanas();
    std::optional<VentanaX> dialogo;
    pruebas::esperarQue(
        [&] {
            const std::optional<QRect> boton = pruebas::lugarAccesible(p.pid(), elegir, 40);
            if (boton && entreHeaderYPie.contains(boton->center())) {
                ProgramaReal::clic(VentanaX{}, boton->center());
            } else {
                ProgramaReal::rueda(panel, {242, 400}, 5);
            }
            return (dialogo = ventanaNueva(p, antes, 5s)).has_value();
        },
        60s);
    return dialogo;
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

    // Starts the program with `argumentos`, read as a screen reader reads it, and opens its panel
    // once its orb is up; nothing when a step fails.
    static std::optional<VentanaX> arrancarYAbrir(ProgramaReal& p, const QStringList& argumentos = {}) {
        p.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        if (!p.arrancar(argumentos) || !p.esperarVentana(kTitulo, kOrbe, 60s)) return std::nullopt;
        return abrirPanel(p);
    }

    // Two launches with a meeting to prepare and no list of entities; the archive's working folder
    // made immutable or not.
    void sinEntidadesDosLanzamientos(bool inmutable);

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
    // On the account step the main button stays off until signed in.
    ASSERT_TRUE(entrarEnEsteOrdenador(*panel)) << leer(preferencias).toStdString();
    // No address, and no words kept in its place: those are the interface's when shown.
    EXPECT_EQ(plataforma::Preferencias::leer(preferencias, kClaveCorreo), QJsonValue(QString())) << leer(preferencias).toStdString();
    EXPECT_TRUE(p.terminar());
}

// Signed in on this computer while the interface spoke English, then run in Spanish: the account
// line of the settings reads only Spanish, also over a preferences file that an earlier version
// wrote with the English words in place of the address.
TEST_F(SinServidor, LaCuentaSinCorreoSeLeeEnElIdiomaDeLaInterfaz) {
    const QString preferencias = plataforma::CarpetasXdg::preferencias();
    const auto hablar = [&](const QString& idioma) {
        plataforma::Preferencias p(preferencias);
        p.poner(QStringLiteral("corro.language"), idioma);
        p.poner(QStringLiteral("AppleLanguages"), QJsonArray{idioma});
        return p.sincronizar();
    };
    ASSERT_TRUE(hablar(QStringLiteral("en")));
    {
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(p.arrancar());
        const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel, 60s);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(entrarEnEsteOrdenador(*panel)) << leer(preferencias).toStdString();
        EXPECT_TRUE(p.terminar());
    }
    const QJsonValue escrita = plataforma::Preferencias::leer(preferencias, kClaveCorreo);
    ASSERT_TRUE(hablar(QStringLiteral("es")));
    configurado();
    const QString ingles = QStringLiteral("No email, this computer only");
    for (const QJsonValue& guardada : {escrita, QJsonValue(ingles)}) {
        SCOPED_TRACE(guardada.toString().toStdString());
        {
            plataforma::Preferencias p(preferencias);
            p.poner(kClaveCorreo, guardada);
            ASSERT_TRUE(p.sincronizar());
        }
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        const std::optional<VentanaX> panel = arrancarYAbrir(p);
        ASSERT_TRUE(panel);
        QStringList textos;
        const bool enAjustes = pruebas::esperarQue(
            [&] {
                ProgramaReal::clic(*panel, kZonaNeutra);
                ProgramaReal::teclas(QStringLiteral("ctrl+comma"));
                return esperarTexto(p.pid(), QStringLiteral("Cerrar sesión"), 5s, &textos);
            },
            60s);
        ASSERT_TRUE(enAjustes) << textos.join(u'|').toStdString();
        EXPECT_TRUE(esperarTexto(p.pid(), QStringLiteral("Sin correo, solo en este ordenador"), 10s, &textos))
            << textos.join(u'|').toStdString();
        for (const QString& extranjero : {ingles, QStringLiteral("Test account")}) {
            EXPECT_FALSE(textos.join(u'|').contains(extranjero)) << textos.join(u'|').toStdString();
        }
        EXPECT_TRUE(p.terminar());
    }
}

// No knowledge base on this computer: no banner on the panel, and the archive's settings card
// says the folder is missing, on screen once the settings are scrolled to it. Made while the
// program runs, the folder counts at the next visit of the settings, with no restart. Read as a
// screen reader reads the panel.
TEST_F(SinServidor, SinCarpetaDelCerebroLaTarjetaLoDiceHastaQueAparece) {
    configurado();
    const QString cerebro = plataforma::CarpetasXdg::inicio() + QStringLiteral("/Developer/brumaria-recorder");
    const QString falta = QStringLiteral("No encuentro la carpeta de tu cerebro (") + cerebro +
                          QStringLiteral("), así que no se prepara ninguna acta para él. En cuanto exista, se archiva "
                                         "sin volver a abrir Tertulio.");
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const std::optional<VentanaX> panel = arrancarYAbrir(p);
    ASSERT_TRUE(panel);
    QStringList textos;
    const auto dice = [&](const QString& texto) { return esperarTexto(p.pid(), texto, 60s, &textos); };
    ASSERT_TRUE(dice(QStringLiteral("Grabar reunión"))) << textos.join(u'|').toStdString();
    // The home screen's banner, read out when it shows, says nothing of the archive.
    EXPECT_FALSE(textos.join(u'|').contains(QStringLiteral("cerebro"))) << textos.join(u'|').toStdString();
    ASSERT_TRUE(ProgramaReal::clic(*panel, kZonaNeutra));
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+comma")));
    EXPECT_TRUE(dice(falta)) << textos.join(u'|').toStdString();
    // Further down than the panel shows at first: the wheel brings it into view.
    std::optional<QRect> lugar;
    EXPECT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::rueda(*panel, {242, 400}, 5);
            lugar = pruebas::lugarAccesible(p.pid(), falta, 16);
            return lugar && panel->geometria.contains(*lugar);
        },
        60s));

    ASSERT_TRUE(QDir().mkpath(cerebro));
    // Out of the settings and in again.
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
    ASSERT_TRUE(dice(QStringLiteral("Grabar reunión"))) << textos.join(u'|').toStdString();
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+comma")));
    ASSERT_TRUE(dice(QStringLiteral("Archivar en mi cerebro de Brumaria"))) << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos.contains(falta)) << textos.join(u'|').toStdString();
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
    const std::optional<VentanaX> panel = arrancarYAbrir(p, {QStringLiteral("--demo")});
    ASSERT_TRUE(panel);
    const auto muestra = [&](const QString& texto) { return leidoTrasElClic(p.pid(), texto); };
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*panel, kZonaNeutra);
            ProgramaReal::teclas(QStringLiteral("ctrl+comma"));
            return esperarTexto(p.pid(), QStringLiteral("Abre Conecta tu IA"), 5s);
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

// Everything under a folder: each file's bytes, and each folder, by its path inside it.
QMap<QString, QByteArray> contenido(const QString& carpeta) {
    QMap<QString, QByteArray> todo;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        todo.insert(QDir(carpeta).relativeFilePath(ruta), it.fileInfo().isDir() ? QByteArray("<carpeta>") : leer(ruta).toUtf8());
    }
    return todo;
}

// A meeting recorded with "--demo", from the click to its notes, and the program quit: the data
// folder, which holds a meeting of the user's own, is as it was before the run.
TEST_F(SinServidor, LaDemostracionNoDejaNadaEnLaCarpetaDeDatos) {
    configurado();
    const QString datos = plataforma::CarpetasXdg::datos();
    const QString suya = datos + QStringLiteral("/provisional/") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".json");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(suya).path()));
    {
        QFile f(suya);
        const QByteArray registro = R"({"titulo": "La reunión de ayer", "segundos": 120})";
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(registro) == registro.size());
    }
    const QMap<QString, QByteArray> antes = contenido(datos);

    pruebas::Tono otros(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono yo(QStringLiteral("microfuente"), 1000, 0.3);
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const std::optional<VentanaX> panel = arrancarYAbrir(p, {QStringLiteral("--demo")});
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ProgramaReal::clic(*panel, kZonaNeutra));
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+r")));
    const QString terminar = QStringLiteral("Terminar y sacar el acta");
    ASSERT_TRUE(esperarTexto(p.pid(), terminar));
    pruebas::esperarQue([] { return false; }, 4s);
    // The notes are ready when they show, or the meeting's row counts their action. The button is
    // clicked again while it still shows, as a user would whose click went astray.
    QStringList textos;
    const bool lista = pruebas::esperarQue(
        [&] {
            if (const std::optional<QRect> lugar = pruebas::lugarAccesible(p.pid(), terminar, 16)) {
                ProgramaReal::clic(VentanaX{}, lugar->center());
            }
            return pruebas::esperarQue(
                [&] {
                    textos = pruebas::textosAccesibles(p.pid(), 16);
                    return textos.join(u'|').contains(QStringLiteral("1 acción")) ||
                           textos.contains(QStringLiteral("Probar Tertulio con una reunión de verdad."));
                },
                10s);
        },
        120s);
    ASSERT_TRUE(lista) << textos.join(u'|').toStdString();
    EXPECT_TRUE(p.terminar());
    const QMap<QString, QByteArray> despues = contenido(datos);
    EXPECT_EQ(despues, antes) << QStringList(despues.keys()).join(u'|').toStdString();
}

// The sound server killed during a recording: within two seconds the recording screen says both
// tracks are being reconnected, while its clock runs on (the recording goes on, and the writer
// keeps the lost time as silence in its place); once a server is back, both tracks come back and
// the line returns to its reminder. The line is read as a screen reader reads it, and timed by
// the screen itself: a screen reader's reading takes long on a busy machine, a look at the
// screen's pixels a few milliseconds, so the line's turn to the caution colour is what is timed.
TEST_F(SinServidor, UnServidorDeSonidoQueMuereSeVeEnElPanelEnDosSegundos) {
    configurado();
    // The program's own sound server, which the test may kill: the copies it starts talk to it.
    pruebas::ServidorPulsoPropio sonido;
    std::optional<pruebas::Tono> otros(std::in_place, QStringLiteral("altavoz"), 440, 0.5);
    std::optional<pruebas::Tono> yo(std::in_place, QStringLiteral("microfuente"), 1000, 0.3);
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const std::optional<VentanaX> panel = arrancarYAbrir(p);
    ASSERT_TRUE(panel);
    const QString recordatorio = QStringLiteral("Avisa a los demás de que estás grabando.");
    const QString reconectando = QStringLiteral("Reconectando tu micro y el audio del ordenador. La grabación sigue.");
    // The clock as the screen reads it: the text after its name.
    QStringList textos;
    const auto reloj = [&] {
        const qsizetype i = textos.indexOf(QStringLiteral("Tiempo grabando"));
        return i >= 0 && i + 1 < textos.size() ? textos.at(i + 1) : QString();
    };
    // Recording, with both sources mounted: the clock has left 00:00 and nothing is being
    // reconnected. Ctrl+R again while the home screen still shows, as a user whose key went astray.
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            textos = pruebas::textosAccesibles(p.pid(), 16);
            if (textos.contains(QStringLiteral("Grabar reunión"))) {
                ProgramaReal::clic(*panel, kZonaNeutra);
                ProgramaReal::teclas(QStringLiteral("ctrl+r"));
            }
            return textos.contains(recordatorio) && !reloj().isEmpty() && reloj() != QStringLiteral("00:00");
        },
        60s))
        << textos.join(u'|').toStdString();
    // The notice line's band across the panel: the longer caution text wraps around the same place.
    const std::optional<QRect> linea = pruebas::lugarAccesible(p.pid(), recordatorio, 16);
    ASSERT_TRUE(linea);
    const QRect banda(panel->geometria.left(), linea->top() - linea->height(), panel->geometria.width(), 3 * linea->height());
    const auto enAviso = [&] {
        const QPixmap foto = QGuiApplication::primaryScreen()->grabWindow(0, banda.x(), banda.y(), banda.width(), banda.height());
        return pixelesDeAviso(foto.toImage(), foto.rect());
    };
    ASSERT_LE(enAviso(), 10);

    const auto muerte = std::chrono::steady_clock::now();
    sonido.matar();
    otros.reset();
    yo.reset();
    std::optional<std::chrono::steady_clock::duration> dicho;
    pruebas::esperarQue(
        [&] {
            if (enAviso() > 10) dicho = std::chrono::steady_clock::now() - muerte;
            return dicho.has_value();
        },
        60s);
    ASSERT_TRUE(dicho);
    EXPECT_LE(*dicho, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(*dicho).count() << " ms";
    // What the caution line says, and the clock running on while the server is gone.
    ASSERT_TRUE(esperarTexto(p.pid(), reconectando, 60s, &textos)) << textos.join(u'|').toStdString();
    const QString antes = reloj();
    EXPECT_TRUE(pruebas::esperarQue(
        [&] {
            textos = pruebas::textosAccesibles(p.pid(), 16);
            return textos.contains(reconectando) && !reloj().isEmpty() && reloj() != antes;
        },
        60s))
        << antes.toStdString() << " | " << textos.join(u'|').toStdString();

    sonido.arrancar();
    EXPECT_TRUE(esperarTexto(p.pid(), recordatorio, 60s, &textos)) << textos.join(u'|').toStdString();
    EXPECT_TRUE(p.terminar());
}

// A meeting recorded in one launch, its notes opened in the next: the notes show, and the action
// ticked in them is ticked in their Markdown file. The program is read as a screen reader reads
// it, and clicked where its controls say they are.
TEST_F(SinServidor, LaReunionDeAyerSeAbreYSuAccionSeMarcaEnElMarkdown) {
    configurado();
    const QString notas = hogar.ruta() + QStringLiteral("/Notas");
    ASSERT_TRUE(QDir().mkpath(notas));
    {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.markdown.carpeta"), notas);
        ASSERT_TRUE(p.sincronizar());
    }
    const QString accion = QStringLiteral("Escuchar los trozos y comprobar que se oyen las dos partes");
    const auto arrancar = [](ProgramaReal& p) {
        p.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return p.arrancar() && p.esperarVentana(kTitulo, kOrbe, 60s);
    };
    // A click where the control named `nombre` shows now, if it shows.
    const auto pulsarAhora = [](const ProgramaReal& p, const QString& nombre) {
        const std::optional<QRect> lugar = pruebas::lugarAccesible(p.pid(), nombre, 16);
        // The fixture's window at the origin: the point is on the screen.
        return lugar && ProgramaReal::clic(VentanaX{}, lugar->center());
    };
    // The same once it shows, and after `pausa`: where it shows then, since the view may have
    // moved it meanwhile.
    const auto pulsar = [&](const ProgramaReal& p, const QString& nombre, std::chrono::milliseconds pausa = 0s) {
        if (!pruebas::esperarQue([&] { return pruebas::lugarAccesible(p.pid(), nombre, 16).has_value(); }, 60s))
            return false;
        pruebas::esperarQue([] { return false; }, pausa);
        return pulsarAhora(p, nombre);
    };
    const auto ficheros = [&] { return QDir(notas).entryList(QDir::Files); };

    // First launch: a few seconds of a meeting, with a tone in each source, ended from the panel.
    {
        pruebas::Tono otros(QStringLiteral("altavoz"), 440, 0.5);
        pruebas::Tono yo(QStringLiteral("microfuente"), 1000, 0.3);
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(arrancar(p));
        const std::optional<VentanaX> panel = abrirPanel(p);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(ProgramaReal::clic(*panel, kZonaNeutra));
        ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+r")));
        const QString terminar = QStringLiteral("Terminar y sacar el acta");
        ASSERT_TRUE(pulsar(p, terminar, 4s));
        // The notes are made on this computer and written into the notes folder. The button goes
        // with the recording view once the recording stops: while it still shows, enabled or not,
        // it is clicked again, as a user would whose click went astray.
        const bool escrita = pruebas::esperarQue(
            [&] {
                if (pruebas::esperarQue([&] { return ficheros().size() == 1; }, 15s)) return true;
                pulsarAhora(p, terminar);
                return false;
            },
            90s);
        ASSERT_TRUE(escrita) << ficheros().join(u'|').toStdString() << "\nen pantalla: "
                             << pruebas::textosAccesibles(p.pid(), 16).join(u'|').toStdString();
        EXPECT_TRUE(p.terminar());
    }
    const QString markdown = notas + u'/' + ficheros().constFirst();
    const QString antes = leer(markdown);
    ASSERT_TRUE(antes.startsWith(QStringLiteral("# "))) << antes.toStdString();
    ASSERT_TRUE(antes.contains(QStringLiteral("- [ ] ") + accion)) << antes.toStdString();
    // The audio went once the notes were ready, as the settings have it by default: the notes do
    // not say it is on this computer.
    {
        // The chunks the offline server took, as its store lists them.
        QDirIterator guardadas(plataforma::CarpetasXdg::provisional(), {QStringLiteral("*.json")}, QDir::Files);
        ASSERT_TRUE(guardadas.hasNext());
        const QJsonArray trozos = QJsonDocument::fromJson(leer(guardadas.next()).toUtf8())[QStringLiteral("trozos")].toArray();
        EXPECT_FALSE(trozos.isEmpty());
        for (const QJsonValue& t : trozos) EXPECT_FALSE(QFileInfo::exists(t.toString())) << t.toString().toStdString();
    }
    EXPECT_FALSE(antes.contains(QStringLiteral("guardados en este ordenador"))) << antes.toStdString();
    const QString titulo = antes.section(u'\n', 0, 0).mid(2);

    // Second launch: the meeting is in the panel's list with its action counted before its notes
    // are opened; its notes open, and the action is ticked.
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(arrancar(p));
    ASSERT_TRUE(abrirPanel(p));
    // The meeting's saved record holds its action count, from which the row's second line is
    // drawn before its notes are opened (the row reads as one element, its title, to a screen
    // reader, so the count is read back from what the program keeps).
    {
        const QJsonArray guardadas =
            QJsonDocument::fromJson(leer(plataforma::CarpetasXdg::preferencias()).toUtf8())[QStringLiteral("corro.reuniones")]
                .toArray();
        ASSERT_EQ(guardadas.size(), 1);
        EXPECT_EQ(guardadas.at(0)[QStringLiteral("acciones")].toInt(-1), 1);
    }
    ASSERT_TRUE(pulsar(p, titulo));
    ASSERT_TRUE(pulsar(p, accion));
    // The notes as read from the file of the first launch.
    const QStringList textos = pruebas::textosAccesibles(p.pid(), 16);
    EXPECT_TRUE(textos.contains(QStringLiteral("Probar Tertulio con una reunión de verdad."))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(antes.section(QStringLiteral("\n\n"), 1, 1))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(pruebas::esperarQue([&] { return leer(markdown).contains(QStringLiteral("- [x] ") + accion); }, 60s))
        << leer(markdown).toStdString();
    // The same file, rewritten: no second one.
    EXPECT_EQ(ficheros().size(), 1) << ficheros().join(u'|').toStdString();
    EXPECT_TRUE(p.terminar());
}

// The AI-connection screen starts afresh at each visit of the settings: after "Hecho", the row
// the user unfolded last time is folded again, and unfolded it shows no notice of that visit.
TEST_F(SinServidor, ConectaTuIAEmpiezaPlegadaEnCadaVisita) {
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    // "--demo": "Añadir a Cursor" answers with a notice and writes nothing.
    const std::optional<VentanaX> panel = arrancarYAbrir(p, {QStringLiteral("--demo")});
    ASSERT_TRUE(panel);
    const auto muestra = [&](const QString& texto) { return leidoTrasElClic(p.pid(), texto); };
    // The settings, then their AI-connection screen with every row folded.
    const auto alaPantallaDeIA = [&] {
        const bool ajustes = pruebas::esperarQue(
            [&] {
                ProgramaReal::clic(*panel, kZonaNeutra);
                ProgramaReal::teclas(QStringLiteral("ctrl+comma"));
                return esperarTexto(p.pid(), QStringLiteral("Abre Conecta tu IA"), 5s);
            },
            60s);
        pruebas::esperarQue([] { return false; }, 1s);
        return ajustes && ProgramaReal::clic(*panel, kConectaIA) && muestra(QStringLiteral("Enseña los pasos"));
    };
    ASSERT_TRUE(alaPantallaDeIA());
    ASSERT_TRUE(ProgramaReal::clic(*panel, kFilaCursor));
    ASSERT_TRUE(muestra(QStringLiteral("Oculta los pasos")));
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*panel, kAnadirACursor);
            return pruebas::esperarQue([&] { return pixelesDeAviso(*panel, kAvisoCursor) > 10; }, 5s);
        },
        60s));

    const std::optional<QRect> hecho = pruebas::lugarAccesible(p.pid(), QStringLiteral("Hecho"), 16);
    ASSERT_TRUE(hecho);
    ASSERT_TRUE(ProgramaReal::clic(VentanaX{}, hecho->center()));
    ASSERT_TRUE(muestra(QStringLiteral("Grabar reunión")));

    ASSERT_TRUE(alaPantallaDeIA());
    const QStringList textos = pruebas::textosAccesibles(p.pid(), 40);
    EXPECT_FALSE(textos.contains(QStringLiteral("Oculta los pasos"))) << textos.join(u'|').toStdString();
    ASSERT_TRUE(ProgramaReal::clic(*panel, kFilaCursor));
    ASSERT_TRUE(muestra(QStringLiteral("Oculta los pasos")));
    // No more than the stray edges of dark text that come near the caution colour: no notice.
    EXPECT_LE(pixelesDeAviso(*panel, kAvisoCursor), 10);
    EXPECT_TRUE(p.terminar());
}

// A knowledge base whose folder lacks its list of entities, and a meeting still to be prepared
// for it: the first launch's banner and the archive's settings card say which file is missing and
// what to do; the next launch tries again and fails the same way, so the banner does not come back
// while the card still says it. Each attempt is in the diagnostic log.
TEST_F(SinServidor, UnCerebroSinEntidadesLoDiceUnaVezYLaTarjetaLoSigueDiciendo) {
    sinEntidadesDosLanzamientos(false);
}

// The same with the archive's working folder made immutable after the meeting was noted in it:
// nothing can be written there, neither the cause nor the list, and still the cause is told once,
// kept in the settings' card and logged, and the meeting is tried again at the next launch.
TEST_F(SinServidor, UnaCarpetaDelCerebroInmutableNoQuitaNiLaCausaNiElReintento) {
    sinEntidadesDosLanzamientos(true);
}

void SinServidor::sinEntidadesDosLanzamientos(bool inmutable) {
    configurado();
    const QString grabadora = plataforma::CarpetasXdg::inicio() + QStringLiteral("/Developer/brumaria-recorder");
    ASSERT_TRUE(QDir().mkpath(grabadora));
    const QString id = QStringLiteral("5C1A7B2E-0D4F-4E6A-9B3C-2F1E0D9C8B7A");
    {
        ASSERT_TRUE(QDir().mkpath(plataforma::CarpetasXdg::cerebro()));
        QFile pendientes(plataforma::CarpetasXdg::cerebro() + QStringLiteral("/pendientes.json"));
        ASSERT_TRUE(pendientes.open(QIODevice::WriteOnly));
        pendientes.write("[\"" + id.toUtf8() + "\"]");
    }
    std::optional<pruebas::CarpetaSinEscritura> carpeta;
    if (inmutable) {
        carpeta.emplace(plataforma::CarpetasXdg::cerebro(), pruebas::CarpetaSinEscritura::Forma::inmutable);
        if (!carpeta->rotaOAvisa()) return;
    }
    const QString aviso = QStringLiteral("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la "
                                         "app. Falta ~/Developer/brumaria-recorder/entities.json: pon ahí la lista de "
                                         "entidades de tu cerebro.");
    const auto intentos = [&] {
        return leer(plataforma::CarpetasXdg::diagnostico())
            .count(QStringLiteral("cerebro: el acta de ") + id + QStringLiteral(" no se ha preparado: faltanEntidades (") +
                   grabadora + QStringLiteral("/entities.json)"));
    };
    // The card's line, scrolled into view as a user would.
    const auto enLaTarjeta = [&](ProgramaReal& p, const VentanaX& panel) {
        ProgramaReal::clic(panel, kZonaNeutra);
        ProgramaReal::teclas(QStringLiteral("ctrl+comma"));
        return pruebas::esperarQue(
            [&] {
                ProgramaReal::rueda(panel, {242, 400}, 5);
                const std::optional<QRect> lugar = pruebas::lugarAccesible(p.pid(), aviso, 16);
                return lugar && panel.geometria.contains(*lugar);
            },
            60s);
    };
    for (const int lanzamiento : {1, 2}) {
        SCOPED_TRACE(lanzamiento);
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        p.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        ASSERT_TRUE(p.arrancar());
        ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe, 60s));
        ASSERT_TRUE(pruebas::esperarQue([&] { return intentos() == lanzamiento; }, 60s)) << intentos();
        const std::optional<VentanaX> panel = abrirPanel(p);
        ASSERT_TRUE(panel);
        QStringList textos;
        ASSERT_TRUE(esperarTexto(p.pid(), QStringLiteral("Grabar reunión"), 60s, &textos));
        if (lanzamiento == 1) {
            EXPECT_TRUE(esperarTexto(p.pid(), aviso, 60s, &textos)) << textos.join(u'|').toStdString();
        } else {
            // A moment for a banner to fade in, were there one.
            pruebas::esperarQue([] { return false; }, 2s);
            textos = pruebas::textosAccesibles(p.pid(), 40);
            EXPECT_FALSE(textos.contains(aviso)) << textos.join(u'|').toStdString();
        }
        EXPECT_TRUE(enLaTarjeta(p, *panel));
        EXPECT_TRUE(p.terminar());
    }
}

// The stacking order of the windows the window manager keeps, bottom first.
QList<quint32> pila() {
    const QString lista = QString::fromUtf8(
        pruebas::salidaDe(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    QList<quint32> orden;
    for (const QString& v : lista.section(u'#', 1).split(u',', Qt::SkipEmptyParts)) orden << v.trimmed().toUInt(nullptr, 0);
    return orden;
}

QString enTexto(const QList<quint32>& ventanas) {
    QStringList ids;
    for (const quint32 id : ventanas) ids << QString::number(id, 16);
    return ids.join(u' ');
}

bool encimaDe(const VentanaX& arriba, const VentanaX& abajo) {
    const QList<quint32> orden = pila();
    return orden.indexOf(abajo.id) >= 0 && orden.indexOf(arriba.id) > orden.indexOf(abajo.id);
}

// Whether the window manager keeps `ventana` in the layer above ordinary windows.
bool enCapaAlta(const VentanaX& ventana) {
    return ProgramaReal::propiedad(ventana.id, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE"));
}

struct SelectorAbierto {
    VentanaX panel;
    VentanaX dialogo;
};

// A first launch, through the onboarding up to its "Conecta tu IA" step, by whichever button
// moves on, and its folder chooser opened from the panel; nothing when a step fails.
std::optional<SelectorAbierto> hastaElSelectorDelArranque(ProgramaReal& p) {
    p.ponerVariable(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    if (!p.arrancar()) return std::nullopt;
    const std::optional<VentanaX> panel = p.esperarVentana(kTitulo, kPanel, 60s);
    if (!panel || !entrarEnEsteOrdenador(*panel)) return std::nullopt;
    const QString elegir = QStringLiteral("Elegir carpeta…");
    QStringList textos;
    const bool llegado = pruebas::esperarQue(
        [&] {
            textos = pruebas::textosAccesibles(p.pid(), 40);
            if (textos.contains(elegir)) return true;
            for (const char* boton : {"Saltar la prueba", "Lo hago luego", "Continuar"}) {
                if (!textos.contains(QString::fromUtf8(boton))) continue;
                if (const std::optional<QRect> lugar = pruebas::lugarAccesible(p.pid(), QString::fromUtf8(boton), 40)) {
                    ProgramaReal::clic(VentanaX{}, lugar->center());
                    pruebas::esperarQue([] { return false; }, 1500ms);
                }
                break;
            }
            return false;
        },
        120s);
    if (!llegado) {
        ADD_FAILURE() << "sin " << elegir.toStdString() << ": " << textos.join(u'|').toStdString();
        return std::nullopt;
    }
    const std::optional<VentanaX> dialogo = abrirSelectorDeCarpeta(p, *panel, elegir);
    if (!dialogo) {
        ADD_FAILURE() << pruebas::lugarAccesible(p.pid(), elegir, 40).value_or(QRect()).y() << " "
                      << pruebas::textosAccesibles(p.pid(), 40).join(u'|').toStdString();
        return std::nullopt;
    }
    return SelectorAbierto{*panel, *dialogo};
}

// The folder chooser of the onboarding's "Conecta tu IA" step, on a desktop with a window
// manager: it comes above the open panel, and its own button takes the click; it starts in the
// home folder (not the folder the program was started from), which its "Guardar aquí" then keeps.
// The panel is still open where it was once it has closed, and above every other window again.
TEST_F(SinServidor, ElSelectorDeCarpetaDelArranqueQuedaEncimaDelPanel) {
    pruebas::EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const QString preferencias = plataforma::CarpetasXdg::preferencias();
    const std::optional<SelectorAbierto> abierto = hastaElSelectorDelArranque(p);
    ASSERT_TRUE(abierto);
    const VentanaX& panel = abierto->panel;
    EXPECT_TRUE(pruebas::esperarQue([&] { return encimaDe(abierto->dialogo, panel); })) << enTexto(pila()).toStdString();
    std::optional<QRect> guardar;
    ASSERT_TRUE(pruebas::esperarQue([&] { return (guardar = pruebas::lugarAccesible(p.pid(), QStringLiteral("Guardar aquí"), 40)).has_value(); }))
        << pruebas::textosAccesibles(p.pid(), 40).join(u'|').toStdString();
    ASSERT_TRUE(ProgramaReal::clic(VentanaX{}, guardar->center()));
    const QString inicio = plataforma::CarpetasXdg::inicio();
    EXPECT_TRUE(pruebas::esperarQue([&] {
        return QJsonDocument::fromJson(leer(preferencias).toUtf8())[QStringLiteral("corro.markdown.carpeta")].toString() == inicio;
    }))
        << leer(preferencias).toStdString();
    const std::optional<VentanaX> despues = p.esperarVentana(kTitulo, kPanel, 5s);
    ASSERT_TRUE(despues);
    EXPECT_EQ(despues->geometria, panel.geometria);
    EXPECT_TRUE(pruebas::esperarQue([&] { return enCapaAlta(panel); }))
        << ProgramaReal::propiedad(panel.id, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_TRUE(p.terminar());
}

// A context menu of that folder chooser, opened with the right button on its list of folders,
// leaves the panel below the chooser: the panel does not go back to the top layer while the menu
// is open, nor once it closes, so the chooser's buttons stay in sight; Escape closes the menu, and
// then the chooser, which still has the keyboard.
TEST_F(SinServidor, ElMenuDelSelectorDeCarpetaNoSubeElPanelPorEncima) {
    pruebas::EscritorioPropio escritorio;
    ASSERT_TRUE(escritorio.listo());
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    const std::optional<SelectorAbierto> abierto = hastaElSelectorDelArranque(p);
    ASSERT_TRUE(abierto);
    const VentanaX& panel = abierto->panel;
    const VentanaX& dialogo = abierto->dialogo;
    ASSERT_TRUE(pruebas::esperarQue([&] { return encimaDe(dialogo, panel); })) << enTexto(pila()).toStdString();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !enCapaAlta(panel); }));

    // The right button on the chooser's list, until its menu shows.
    const QList<VentanaX> antes = p.ventanas();
    std::optional<VentanaX> menu;
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(dialogo, {dialogo.geometria.width() / 2, dialogo.geometria.height() / 2}, 3);
            return (menu = ventanaNueva(p, antes, 3s)).has_value();
        },
        30s));
    // Time for a change of layer to reach the window manager and its stacking, were there one.
    pruebas::esperarQue([] { return false; }, 2s);
    EXPECT_FALSE(enCapaAlta(panel)) << ProgramaReal::propiedad(panel.id, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_TRUE(encimaDe(dialogo, panel)) << enTexto(pila()).toStdString();

    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
    EXPECT_TRUE(pruebas::esperarQue([&] {
        const QList<VentanaX> ahora = p.ventanas();
        return std::none_of(ahora.begin(), ahora.end(), [&](const VentanaX& v) { return v.id == menu->id; });
    }));
    pruebas::esperarQue([] { return false; }, 1s);
    EXPECT_FALSE(enCapaAlta(panel));
    EXPECT_TRUE(encimaDe(dialogo, panel)) << enTexto(pila()).toStdString();
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("Escape")));
    EXPECT_TRUE(pruebas::esperarQue([&] {
        const QList<VentanaX> ahora = p.ventanas();
        return std::none_of(ahora.begin(), ahora.end(), [&](const VentanaX& v) { return v.id == dialogo.id; });
    }));
    // The chooser gone, the panel is above every other window again.
    EXPECT_TRUE(pruebas::esperarQue([&] { return enCapaAlta(panel); }))
        << ProgramaReal::propiedad(panel.id, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_TRUE(p.terminar());
}

// Qt's own folder chooser, opened from the settings' "Conecta tu IA" screen, speaks the interface's
// language like everything around it: its labels and buttons as a screen reader reads them are
// Qt's own translation's, in Spanish and in English, and none of the other language's.
TEST_F(SinServidor, ElSelectorDeCarpetaHablaElIdiomaDeLaInterfaz) {
    struct Idioma {
        QString codigo;
        // The program's own texts on the way: the settings' card, the AI screen's, the button.
        QString abreConectaIA, ensenaLosPasos, elegir;
        // Qt's: the chooser's place, its folder field, its file types and its buttons.
        QStringList deQt;
    };
    const QStringList espanol{QStringLiteral("Ver en:"), QStringLiteral("Directorio:"), QStringLiteral("Ficheros de tipo:"),
                              QStringLiteral("Cancelar"), QStringLiteral("Guardar aquí")};
    const QStringList ingles{QStringLiteral("Look in:"), QStringLiteral("Directory:"), QStringLiteral("Files of type:"),
                             QStringLiteral("Cancel"), QStringLiteral("Save here")};
    const Idioma idiomas[] = {
        {QStringLiteral("es"), QStringLiteral("Abre Conecta tu IA"), QStringLiteral("Enseña los pasos"),
         QStringLiteral("Elegir carpeta…"), espanol},
        {QStringLiteral("en"), QStringLiteral("Opens Connect your AI"), QStringLiteral("Shows the steps"),
         QStringLiteral("Choose folder…"), ingles},
    };
    configurado();
    for (const Idioma& idioma : idiomas) {
        SCOPED_TRACE(idioma.codigo.toStdString());
        {
            plataforma::Preferencias preferencias(plataforma::CarpetasXdg::preferencias());
            preferencias.poner(QStringLiteral("corro.language"), idioma.codigo);
            preferencias.poner(QStringLiteral("AppleLanguages"), QJsonArray{idioma.codigo});
            ASSERT_TRUE(preferencias.sincronizar());
        }
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        p.proceso().setProcessChannelMode(QProcess::SeparateChannels);
        const std::optional<VentanaX> panel = arrancarYAbrir(p);
        ASSERT_TRUE(panel);
        // Qt's own texts need no catalogue in English, and Spanish has its own: no word of a
        // missing one.
        const QByteArray errores = p.proceso().readAllStandardError();
        EXPECT_FALSE(errores.contains("traducciones de Qt")) << errores.toStdString();
        ASSERT_TRUE(pruebas::esperarQue(
            [&] {
                ProgramaReal::clic(*panel, kZonaNeutra);
                ProgramaReal::teclas(QStringLiteral("ctrl+comma"));
                return esperarTexto(p.pid(), idioma.abreConectaIA, 5s);
            },
            60s));
        pruebas::esperarQue([] { return false; }, 1s);
        ASSERT_TRUE(ProgramaReal::clic(*panel, kConectaIA));
        ASSERT_TRUE(leidoTrasElClic(p.pid(), idioma.ensenaLosPasos));
        ASSERT_TRUE(abrirSelectorDeCarpeta(p, *panel, idioma.elegir))
            << pruebas::textosAccesibles(p.pid(), 40).join(u'|').toStdString();
        QStringList textos;
        const bool todos = pruebas::esperarQue(
            [&] {
                textos = pruebas::textosAccesibles(p.pid(), 40);
                return std::all_of(idioma.deQt.begin(), idioma.deQt.end(), [&](const QString& t) { return textos.contains(t); });
            },
            60s);
        EXPECT_TRUE(todos) << textos.join(u'|').toStdString();
        for (const QStringList& otro : {espanol, ingles}) {
            if (otro == idioma.deQt) continue;
            for (const QString& ajeno : otro) EXPECT_FALSE(textos.contains(ajeno)) << ajeno.toStdString();
        }
        ProgramaReal::teclas(QStringLiteral("Escape"));
        EXPECT_TRUE(p.terminar());
    }
}

}  // namespace
