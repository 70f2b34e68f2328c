// The real program installed per user, as build 1, in the test's home, talking to a stand-in
// server that serves the version policy and a list of builds signed in the test: the gate that
// blocks an outdated copy, a critical update installed and started, the same update held back
// while a meeting is under way, and open at login following the update.
#include "CorroCloud/cuenta/LlaveroLicencia.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Plataforma/Sesion/ElementoInicio.h"
#include "Tertulio/actualizador/Instalacion.h"
#include "tests/Tertulio/PaqueteDePrueba.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using pruebas::ProgramaReal;
using namespace std::chrono_literals;

const QString kListaRuta = QStringLiteral("/actualizaciones/linux-x86_64.json");
const QString kArchivoRuta = QStringLiteral("/descargas/tertulio-2.tar.gz");
// "Salir" in the update gate after a failure, from the window's bottom right corner ("Reintentar"
// is the rightmost button).
const QPoint kSalirDesdeLaEsquina{205, 68};
using pruebas::kOrbe;
using pruebas::kPanel;
using pruebas::kTitulo;
// The expanded panel's header, where a click only gives it the keyboard; the recording screen's
// "Terminar".
using pruebas::kZonaNeutra;
const QPoint kTerminar{242, 572};

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProgramaInstalado : public ::testing::Test {
protected:
    void SetUp() override {
        const QString bin = instalacion.carpeta(QStringLiteral("1")) + QStringLiteral("/bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        // The same file under a second name when the file system allows it, else a copy.
        const QByteArray programa = QFile::encodeName(QStringLiteral(TERTULIO_PROGRAMA));
        const QByteArray instalado = QFile::encodeName(bin + QStringLiteral("/tertulio"));
        if (::link(programa.constData(), instalado.constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(TERTULIO_PROGRAMA), bin + QStringLiteral("/tertulio")));
        }
        pruebas::escribir(instalacion.carpeta(QStringLiteral("1")) + QStringLiteral("/clave-actualizacion"),
                          firma.publicaBase64().toLatin1());
        instalacion.cambiarActual(QStringLiteral("1"));

        plataforma::Preferencias preferencias(plataforma::CarpetasXdg::preferencias());
        preferencias.poner(QStringLiteral("corro.arranque.terminado"), true);
        preferencias.poner(QStringLiteral("corro.language"), QStringLiteral("es"));
        preferencias.poner(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("es")});
        ASSERT_TRUE(preferencias.sincronizar());

        servidor.manejar(pruebas::ServidorPrueba::transferencia, [this](const pruebas::PeticionRecibida& p) { return transferir(p); });
    }

    // The site's files; any other transfer (a meeting's chunks) is kept as the server keeps it.
    pruebas::RespuestaGuion transferir(const pruebas::PeticionRecibida& p) {
        if (p.ruta == QLatin1String("/version.json"))
            return pruebas::RespuestaGuion::texto(200, QJsonDocument(politica).toJson(), "application/json");
        if (p.ruta == kListaRuta) {
            // Offered until it has been downloaded once: the build that runs afterwards is
            // not build 2 itself.
            const QJsonArray lista = descargas == 0 ? items : QJsonArray{};
            return pruebas::RespuestaGuion::texto(200, QJsonDocument(QJsonObject{{QStringLiteral("items"), lista}}).toJson(),
                                                  "application/json");
        }
        if (p.ruta == kArchivoRuta) {
            ++descargas;
            return pruebas::RespuestaGuion::texto(200, archivo, "application/gzip");
        }
        return servidor.comoSiempre(p);
    }

    // Build 2: a launcher that notes its start and hands over to the program (the build tree's,
    // so the new copy is the real program, one that does not update itself again).
    void ofrecerCritica() {
        QList<pruebas::EntradaPaquete> entradas = pruebas::versionQueArranca(QStringLiteral("2"));
        entradas[1].contenido += "exec \"$TERTULIO_PRUEBA_PROGRAMA\" \"$@\"\n";
        archivo = pruebas::paquete(entradas);
        const tertulio::ElementoActualizacion e{QStringLiteral("2"),
                                                QStringLiteral("99.1"),
                                                true,
                                                servidor.base().resolved(QUrl(kArchivoRuta)),
                                                archivo.size(),
                                                QCryptographicHash::hash(archivo, QCryptographicHash::Sha256).toHex(),
                                                {}};
        items = {pruebas::entradaFirmada(e, firma)};
    }

    // Started as the user's launcher starts it: through the `actual` link.
    void arrancar(ProgramaReal& p) {
        p.ponerVariable(QStringLiteral("TERTULIO_API"), servidor.api().toString());
        p.ponerVariable(QStringLiteral("TERTULIO_PRUEBA_MARCA"), marca);
        p.ponerVariable(QStringLiteral("TERTULIO_PRUEBA_PROGRAMA"), QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(p.arrancar());
    }

    // The stand-in server keeps answering while the program ends.
    static bool terminado(ProgramaReal& p, std::chrono::milliseconds limite = 60s) {
        return pruebas::esperarQue([&] { return p.proceso().state() == QProcess::NotRunning; }, limite);
    }

    QList<qint64> copias() const { return ProgramaReal::copiasEnMarcha(QStringLiteral(TERTULIO_PROGRAMA)); }

    pruebas::HogarTemporal hogar;
    pruebas::ServidorPrueba servidor;
    pruebas::FirmaPrueba firma;
    tertulio::Instalacion instalacion = tertulio::Instalacion::deUsuario();
    QJsonObject politica;
    QJsonArray items;
    QByteArray archivo;
    int descargas = 0;
    QString marca = hogar.ruta() + QStringLiteral("/arrancada");
};

// Where a desktop finds the icon `nombre` of the hicolor theme: ~/.icons, then icons/ under
// $XDG_DATA_HOME and each of $XDG_DATA_DIRS, in the folders the theme's index.theme lists.
// Empty when none holds it.
QString iconoDelEscritorio(const QString& nombre) {
    QStringList bases{plataforma::CarpetasXdg::inicio() + QStringLiteral("/.icons"),
                      QFileInfo(plataforma::CarpetasXdg::datos()).path() + QStringLiteral("/icons")};
    const QString datos = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& d : datos.split(QLatin1Char(':'), Qt::SkipEmptyParts)) bases << d + QStringLiteral("/icons");
    QStringList carpetas;
    for (const QString& base : bases) {
        QFile indice(base + QStringLiteral("/hicolor/index.theme"));
        if (!indice.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& linea : indice.readAll().split('\n')) {
            if (linea.startsWith("Directories="))
                carpetas = QString::fromUtf8(linea.mid(12)).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        break;
    }
    for (const QString& carpeta : carpetas)
        for (const QString& base : bases)
            for (const char* extension : {".png", ".svg", ".xpm"}) {
                const QString ruta = base + QStringLiteral("/hicolor/") + carpeta + QLatin1Char('/') + nombre + QLatin1String(extension);
                if (QFileInfo(ruta).isFile()) return ruta;
            }
    return {};
}

// Open at login's entry names the icon by name only: the installed copy puts the icon where the
// desktop looks that name up, as an SVG, and leaves it alone at later starts.
TEST_F(ProgramaInstalado, SuIconoEstaDondeLoBuscaElEscritorio) {
    ASSERT_TRUE(iconoDelEscritorio(QStringLiteral("ai.brumaria.tertulio")).isEmpty());
    QDateTime puesto;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "primera vez" : "otra vez");
        ProgramaReal p(instalacion.ejecutableActual());
        arrancar(p);
        ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe, 60s));
        ASSERT_TRUE(pruebas::esperarQue([] { return QFileInfo::exists(plataforma::ElementoInicio::ruta()); }, 60s));
        const QByteArray entrada = leer(plataforma::ElementoInicio::ruta());
        const qsizetype desde = entrada.indexOf("\nIcon=");
        ASSERT_GE(desde, 0) << entrada.toStdString();
        const QString icono = QString::fromUtf8(entrada.mid(desde + 6, entrada.indexOf('\n', desde + 1) - desde - 6));
        const QString ruta = iconoDelEscritorio(icono);
        ASSERT_FALSE(ruta.isEmpty()) << icono.toStdString();
        EXPECT_TRUE(ruta.startsWith(QFileInfo(plataforma::CarpetasXdg::datos()).path() + QStringLiteral("/icons/hicolor/")))
            << ruta.toStdString();
        EXPECT_TRUE(leer(ruta).contains("<svg")) << ruta.toStdString();
        if (vez == 0) puesto = QFileInfo(ruta).lastModified();
        else EXPECT_EQ(QFileInfo(ruta).lastModified(), puesto);
        EXPECT_TRUE(p.terminar());
    }
}

TEST_F(ProgramaInstalado, UnaVersionQueElServidorYaNoAdmiteQuedaTapadaHastaSalir) {
    politica = {{QStringLiteral("min_version"), QStringLiteral("99.0")}};
    ProgramaReal p(instalacion.ejecutableActual());
    arrancar(p);

    const std::optional<pruebas::VentanaX> puerta = p.esperarVentana(QStringLiteral("^Hay que actualizar Tertulio$"), {}, 60s);
    ASSERT_TRUE(puerta);
    EXPECT_TRUE(ProgramaReal::propiedad(puerta->id, QStringLiteral("_NET_WM_STATE")).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    // The orb and the panel are hidden while it is up (the tray icon is the desktop's).
    const auto soloLaPuerta = [&] {
        const QList<pruebas::VentanaX> ventanas = p.ventanas();
        return std::none_of(ventanas.begin(), ventanas.end(), [](const pruebas::VentanaX& v) {
            return v.geometria.size() == QSize(76, 76) || v.geometria.size() == QSize(484, 704);
        });
    };
    EXPECT_TRUE(pruebas::esperarQue(soloLaPuerta, 30s));
    // The version demanded is not offered: the failure is shown with its two ways out.
    ASSERT_TRUE(pruebas::esperarQue(
        [&] { return leer(plataforma::CarpetasXdg::diagnostico()).contains("la versión que exige el servidor no se ofrece"); }, 60s));
    EXPECT_TRUE(soloLaPuerta());

    // "Salir", left of "Reintentar", ends the program by its own path. The window has grown
    // around the failure: read again.
    const std::optional<pruebas::VentanaX> fallida = p.esperarVentana(QStringLiteral("^Hay que actualizar Tertulio$"));
    ASSERT_TRUE(fallida);
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*fallida, QPoint(fallida->geometria.width(), fallida->geometria.height()) - kSalirDesdeLaEsquina);
            return terminado(p, 10s);
        },
        60s));
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(instalacion.buildActual(), QStringLiteral("1"));
}

TEST_F(ProgramaInstalado, UnaCriticaSeInstalaArrancaLaNuevaYElInicioDeSesionLaSigue) {
    ofrecerCritica();
    // An older build from an earlier update: after this one only the previous build is kept.
    ASSERT_TRUE(QDir().mkpath(instalacion.carpeta(QStringLiteral("0")) + QStringLiteral("/bin")));
    ProgramaReal p(instalacion.ejecutableActual());
    arrancar(p);

    // Its first start as an installed copy turned open at login on, for whatever build is current.
    ASSERT_TRUE(pruebas::esperarQue([] { return QFileInfo::exists(plataforma::ElementoInicio::ruta()); }, 60s));
    const QString lanzador = plataforma::CarpetasXdg::versiones() + QStringLiteral("/actual/bin/tertulio");
    EXPECT_EQ(leer(plataforma::ElementoInicio::ruta()).contains("\nExec=" + plataforma::ElementoInicio::exec(lanzador).toUtf8() + "\n"), true)
        << leer(plataforma::ElementoInicio::ruta()).toStdString();
    EXPECT_TRUE(leer(plataforma::ElementoInicio::ruta()).contains("\nIcon=ai.brumaria.tertulio\n"));
    const QString validar = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validar.isEmpty()) {
        QProcess v;
        v.start(validar, {plataforma::ElementoInicio::ruta()});
        ASSERT_TRUE(v.waitForFinished());
        EXPECT_EQ(v.exitCode(), 0) << v.readAllStandardOutput().toStdString();
    }

    // The critical build is installed with nothing under way, the old copy ends and the new one
    // runs: exactly one copy.
    ASSERT_TRUE(terminado(p, 180s));
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    ASSERT_TRUE(pruebas::esperarQue([&] { return leer(marca).startsWith("2"); }, 60s));
    ASSERT_TRUE(pruebas::esperarQue([&] { return copias().size() == 1; }, 60s));
    const qint64 nueva = copias().constFirst();
    EXPECT_TRUE(pruebas::esperarQue([&] { return !ProgramaReal::ventanasDe(nueva).isEmpty(); }, 60s));
    EXPECT_EQ(copias(), QList<qint64>{nueva});
    EXPECT_EQ(instalacion.buildActual(), QStringLiteral("2"));
    EXPECT_EQ(QDir(instalacion.versiones()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(leer(plataforma::CarpetasXdg::diagnostico()).contains("actualización: instalada la versión 2"));

    // Login now starts the new build, through the same entry.
    EXPECT_EQ(QFileInfo(lanzador).canonicalFilePath(),
              QFileInfo(instalacion.carpeta(QStringLiteral("2")) + QStringLiteral("/bin/tertulio")).canonicalFilePath());

    const QList<qint64> quedan = copias();
    for (qint64 pid : quedan) ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(pruebas::esperarQue([&] { return copias().isEmpty(); }, 60s));
}

// A critical build offered while a meeting is being recorded waits for the whole meeting: the
// recording, the upload of its chunks and the server's processing, the last two each kept going
// past one of the updater's re-tests (every 30 seconds). Once the notes are ready the build is
// installed and the new copy is the only one running.
TEST_F(ProgramaInstalado, UnaCriticaEsperaAQueLaReunionTengaActa) {
    constexpr auto kMasQueUnaRevision = 35s;
    ofrecerCritica();
    // Signed in, so that the meeting goes to the server.
    corro::LlaveroLicencia llavero = corro::LlaveroLicencia::deTertulio();
    pruebas::esperar(llavero.guardarSinBloquear(QStringLiteral("licencia-de-prueba")));
    struct Olvidar {
        corro::LlaveroLicencia& llavero;
        ~Olvidar() { pruebas::esperar(llavero.borrarSinBloquear()); }
    } olvidar{llavero};

    // The list asked for at launch is answered once the meeting is being recorded.
    servidor.retener([](const pruebas::PeticionRecibida& p) { return p.ruta == kListaRuta; });
    std::optional<QDeadlineTimer> finSubida;
    servidor.manejar(pruebas::ServidorPrueba::transferencia, [&](const pruebas::PeticionRecibida& p) {
        pruebas::RespuestaGuion r = transferir(p);
        if (!p.ruta.startsWith(QLatin1String("/subidas/"))) return r;
        if (!finSubida) finSubida = QDeadlineTimer(kMasQueUnaRevision);
        return std::move(r).tarde(std::chrono::ceil<std::chrono::milliseconds>(finSubida->remainingTimeAsDuration()));
    });
    std::optional<QDeadlineTimer> finProceso;
    servidor.manejar(QStringLiteral("reunion_estado"), [&](const pruebas::PeticionRecibida& p) {
        if (!finProceso) finProceso = QDeadlineTimer(kMasQueUnaRevision);
        if (finProceso->hasExpired()) return servidor.comoSiempre(p);
        return pruebas::RespuestaGuion::json(200, {{QStringLiteral("estado"), QStringLiteral("procesando")},
                                                   {QStringLiteral("hechos"), QJsonArray{}},
                                                   {QStringLiteral("enCurso"), QStringLiteral("transcribir")}});
    });

    ProgramaReal p(instalacion.ejecutableActual());
    const auto pedida = [&](const QString& accion) { return !servidor.peticionesDe(accion).isEmpty(); };
    // Nothing of the new build has been fetched, and the old copy still runs alone.
    const auto nadaInstalado = [&] {
        EXPECT_EQ(descargas, 0);
        EXPECT_EQ(p.proceso().state(), QProcess::Running);
        EXPECT_EQ(copias().size(), 1);
        EXPECT_EQ(instalacion.buildActual(), QStringLiteral("1"));
    };
    arrancar(p);
    ASSERT_TRUE(p.esperarVentana(kTitulo, kOrbe, 60s));

    // The panel, opened by a second launch, records from its keyboard shortcut.
    ProgramaReal segunda(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(segunda.arrancar());
    ASSERT_TRUE(segunda.proceso().waitForFinished(60'000));
    const std::optional<pruebas::VentanaX> panel = p.esperarVentana(QStringLiteral("^Tertulio$"), kPanel, 60s);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ProgramaReal::clic(*panel, kZonaNeutra));
    ASSERT_TRUE(ProgramaReal::teclas(QStringLiteral("ctrl+r")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return pedida(QStringLiteral("reunion_crear")); }, 60s));
    // Recording for real once the microphone's first chunk is being written.
    const auto grabando = [] {
        QDirIterator trozos(plataforma::CarpetasXdg::trozos(), {QStringLiteral("mic-*")}, QDir::Files, QDirIterator::Subdirectories);
        while (trozos.hasNext()) {
            if (trozos.nextFileInfo().size() > 0) return true;
        }
        return false;
    };
    ASSERT_TRUE(pruebas::esperarQue(grabando, 60s)) << leer(plataforma::CarpetasXdg::diagnostico()).toStdString();

    // Offered now: the updater sees the critical build and leaves it for later.
    servidor.soltar();
    ASSERT_TRUE(pruebas::esperarQue(
        [&] { return leer(plataforma::CarpetasXdg::diagnostico()).contains("actualización: la versión 2 queda para más tarde"); }, 60s))
        << leer(plataforma::CarpetasXdg::diagnostico()).toStdString();
    nadaInstalado();

    // Ended with the recording screen's button: the chunks go up, slowly.
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            ProgramaReal::clic(*panel, kTerminar);
            return pruebas::esperarQue([&] { return finSubida.has_value(); }, 5s);
        },
        60s));
    ASSERT_TRUE(pruebas::esperarQue([&] { return pedida(QStringLiteral("reunion_cerrar")); }, 120s));
    nadaInstalado();
    EXPECT_GE(servidor.ficherosRecibidos(), 1);

    // The server processes past another re-test; then the notes are fetched.
    ASSERT_TRUE(pruebas::esperarQue([&] { return pedida(QStringLiteral("acta")); }, 120s));
    nadaInstalado();

    // The meeting is done: the build is installed, the old copy ends and the new one runs alone.
    ASSERT_TRUE(terminado(p, 180s));
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(descargas, 1);
    ASSERT_TRUE(pruebas::esperarQue([&] { return leer(marca).startsWith("2"); }, 60s));
    ASSERT_TRUE(pruebas::esperarQue([&] { return copias().size() == 1; }, 60s));
    const qint64 nueva = copias().constFirst();
    EXPECT_TRUE(pruebas::esperarQue([&] { return !ProgramaReal::ventanasDe(nueva).isEmpty(); }, 60s));
    EXPECT_EQ(copias(), QList<qint64>{nueva});
    EXPECT_EQ(instalacion.buildActual(), QStringLiteral("2"));
    EXPECT_TRUE(leer(plataforma::CarpetasXdg::diagnostico()).contains("actualización: instalada la versión 2"));

    ::kill(pid_t(nueva), SIGTERM);
    EXPECT_TRUE(pruebas::esperarQue([&] { return copias().isEmpty(); }, 60s));
}

}  // namespace
