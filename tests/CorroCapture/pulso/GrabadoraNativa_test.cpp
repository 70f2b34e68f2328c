#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"

#include "CorroCapture/almacen/NombreTrozo.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using corro::EstadoGrabadora;
using corro::FalloCaptura;
using corro::NombreTrozo;
using corro::Pista;
using corro::Trozo;

namespace {

// Chunks of one track from a list, in order.
std::vector<Trozo> dePista(const QList<Trozo>& trozos, Pista pista) {
    std::vector<Trozo> resultado;
    std::copy_if(trozos.begin(), trozos.end(), std::back_inserter(resultado), [pista](const Trozo& t) { return t.pista == pista; });
    return resultado;
}

bool cerradosPorPista(const pruebas::Banco& banco, std::size_t n) {
    std::size_t mic = 0;
    std::size_t sistema = 0;
    for (const Trozo& t : banco.llegados) (t.pista == Pista::mic ? mic : sistema)++;
    return mic >= n && sistema >= n;
}

// Each track's chunks are numbered from `desde` without a gap and, with `enPaso`, the two
// tracks stay in step.
void comprobarNumeracion(const QList<Trozo>& trozos, qint64 desde, bool enPaso = true) {
    const auto mic = dePista(trozos, Pista::mic);
    const auto sistema = dePista(trozos, Pista::sistema);
    ASSERT_FALSE(mic.empty());
    ASSERT_FALSE(sistema.empty());
    if (enPaso) {
        EXPECT_LE(std::abs(static_cast<long>(mic.size()) - static_cast<long>(sistema.size())), 1);
    }
    for (const auto* pista : {&mic, &sistema}) {
        for (std::size_t i = 0; i < pista->size(); ++i) {
            const Trozo& t = (*pista)[i];
            EXPECT_EQ(t.indice, desde + static_cast<qint64>(i));
            EXPECT_EQ(QFileInfo(t.archivo.toLocalFile()).fileName(), NombreTrozo::archivo(t.pista, t.indice));
            EXPECT_TRUE(QFile::exists(t.archivo.toLocalFile())) << t.archivo.toLocalFile().toStdString();
        }
    }
}

// Started without waiting for it: the test goes on while the recorder starts.
QCoro::Task<void> empezarYAnotar(corro::GrabadoraNativa& grabadora, QUuid reunion, bool& empezada) {
    QCoro::Task<void> empezar = grabadora.empezar(reunion);
    co_await std::move(empezar);
    empezada = true;
}

QCoro::Task<void> pararYAnotar(corro::GrabadoraNativa& grabadora, std::optional<QList<Trozo>>& devueltos) {
    QCoro::Task<QList<Trozo>> parar = grabadora.parar();
    devueltos = co_await std::move(parar);
}

}  // namespace

// Two distinct tones, one played to the speakers and one into the microphone's feed, come back
// each on its own track, in chunks of the chosen length, numbered in step; every chunk reaches
// alTrozoListo on the main thread and the stop returns them all, the microphone's first.
TEST(GrabadoraNativa, GrabaCadaPistaConSuTono) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    pruebas::Banco banco;
    const QUuid reunion = QUuid::createUuid();
    pruebas::esperar(banco.grabadora.empezar(reunion));
    ASSERT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Grabando>());
    const QString carpeta = NombreTrozo::carpeta(reunion, banco.grabadora.carpeta());
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/grabando")));
    EXPECT_EQ(banco.grabadora.interrumpidas(), QList<QUuid>{});  // the running one is never offered

    ASSERT_TRUE(pruebas::esperarQue([&] { return cerradosPorPista(banco, 2); }, std::chrono::seconds(60)));
    EXPECT_GT(banco.grabadora.niveles().mic, 0);
    EXPECT_GT(banco.grabadora.niveles().sistema, 0);
    const QList<Trozo> trozos = pruebas::esperar(banco.grabadora.parar());

    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Parada>());
    EXPECT_EQ(banco.grabadora.niveles(), corro::NivelesPistas::silencio());
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/grabando")));
    comprobarNumeracion(trozos, 0);
    ASSERT_FALSE(trozos.empty());
    EXPECT_EQ(trozos.front().pista, Pista::mic);
    EXPECT_EQ(trozos.back().pista, Pista::sistema);
    // The last chunks arrive through alTrozoListo after the stop too.
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.llegados.size() == static_cast<std::size_t>(trozos.size()); }));
    for (const Trozo& t : trozos) EXPECT_NE(std::find(banco.llegados.begin(), banco.llegados.end(), t), banco.llegados.end());

    struct Caso {
        Pista pista;
        double suyo;
        double ajeno;
    };
    for (const Caso& caso : {Caso{Pista::mic, 1000, 440}, Caso{Pista::sistema, 440, 1000}}) {
        SCOPED_TRACE(corro::texto(caso.pista).toStdString());
        const auto pista = dePista(trozos, caso.pista);
        // The full chunks in the middle hold the chosen length of audio: their track's tone, not
        // the other's, at the level it was played.
        const Trozo& lleno = pista.at(1);
        EXPECT_NEAR(lleno.segundos, 1.0, 0.1);
        const std::vector<float> muestras = pruebas::decodificarConFfmpeg(lleno.archivo.toLocalFile());
        EXPECT_GT(pruebas::potencia(muestras, caso.suyo), 100 * pruebas::potencia(muestras, caso.ajeno));
        const pruebas::Analisis a = pruebas::analizar(muestras, 16000);
        EXPECT_GT(a.pico, caso.pista == Pista::mic ? 0.2 : 0.35);
        EXPECT_LT(a.pico, caso.pista == Pista::mic ? 0.4 : 0.85);  // room for other players on the shared server
    }
    // Aligned: chunk n of both tracks covers the same stretch, so full chunks are equally long.
    EXPECT_NEAR(dePista(trozos, Pista::mic).at(1).segundos, dePista(trozos, Pista::sistema).at(1).segundos, 0.07);
    EXPECT_EQ(pruebas::grabacionesAbiertas(), 0);

    // Stopping again has nothing to stop.
    EXPECT_TRUE(pruebas::esperar(banco.grabadora.parar()).isEmpty());
}

// Moving the default output elsewhere mid-recording: the system track follows the new device
// and goes on, and no chunk number is skipped.
TEST(GrabadoraNativa, SigueAlCambiarLaSalidaPorDefecto) {
    pruebas::SinSonidoAlTerminar sinSonido;
    const pruebas::Auriculares conAuriculares;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono auriculares(QStringLiteral("auriculares"), 700, 0.5);
    pruebas::Banco banco;
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    ASSERT_TRUE(pruebas::esperarQue([&] { return cerradosPorPista(banco, 2); }, std::chrono::seconds(60)));
    pruebas::pactl({QStringLiteral("set-default-sink"), QStringLiteral("auriculares")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return cerradosPorPista(banco, 5); }, std::chrono::seconds(60)));
    const QList<Trozo> trozos = pruebas::esperar(banco.grabadora.parar());

    comprobarNumeracion(trozos, 0);
    const auto sistema = dePista(trozos, Pista::sistema);
    const std::vector<float> antes = pruebas::decodificarConFfmpeg(sistema.at(1).archivo.toLocalFile());
    const std::vector<float> despues = pruebas::decodificarConFfmpeg(sistema.at(sistema.size() - 2).archivo.toLocalFile());
    EXPECT_GT(pruebas::potencia(antes, 440), 10 * pruebas::potencia(antes, 700));
    // The server moves the speakers' player along to the new default, so both tones sound there;
    // the headphones' own tone is what shows that the track followed.
    EXPECT_GT(pruebas::potencia(despues, 700), 0.5 * pruebas::potencia(despues, 440));
    EXPECT_GT(pruebas::potencia(despues, 700), 100 * pruebas::potencia(antes, 700));
    EXPECT_TRUE(banco.grabadora.pistasCaidas().isEmpty());
}

// The sound server dies mid-recording: both tracks are listed as down while it is gone, come
// back when it returns, every chunk written before, during and after is kept, and the time it was
// away is in both tracks as silence.
TEST(GrabadoraNativa, SobreviveAlServidorDeSonido) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::ServidorPulsoPropio servidor;
    servidor.arrancar();
    corro::OpcionesGrabadora opciones;
    opciones.programarReintentos = &pruebas::programarDeprisa;
    pruebas::Banco banco(1.0, opciones);
    std::optional<pruebas::Tono> altavoz(std::in_place, QStringLiteral("altavoz"), 440, 0.5);
    std::optional<pruebas::Tono> micro(std::in_place, QStringLiteral("microfuente"), 1000, 0.3);
    QElapsedTimer pared;
    pared.start();
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    ASSERT_TRUE(pruebas::esperarQue([&] { return cerradosPorPista(banco, 1); }, std::chrono::seconds(60)));

    servidor.matar();
    altavoz.reset();
    micro.reset();
    const QSet<Pista> ambas{Pista::mic, Pista::sistema};
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.grabadora.pistasCaidas() == ambas; }, std::chrono::seconds(10)));
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Grabando>());
    const qint64 cambiosAntes = banco.grabadora.cambiosDeMicro();

    servidor.arrancar();
    altavoz.emplace(QStringLiteral("altavoz"), 440, 0.5);
    micro.emplace(QStringLiteral("microfuente"), 1000, 0.3);
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.grabadora.pistasCaidas().isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(banco.grabadora.cambiosDeMicro(), cambiosAntes + 1);  // the microphone came back once
    const std::size_t antes = banco.llegados.size();
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.llegados.size() >= antes + 2; }, std::chrono::seconds(10)));
    // A stop within the first second or so of fresh streams would leave out what the new server
    // still holds (its idle sinks start with long blocks); give them time to settle.
    QThread::sleep(3);
    const QList<Trozo> trozos = pruebas::esperar(banco.grabadora.parar());
    const double segundos = static_cast<double>(pared.elapsed()) / 1000;
    comprobarNumeracion(trozos, 0, false);
    // The outage was written as silence: each track is as long as the recording was, up to the
    // time the start and the stop take and the audio still in flight.
    double mic = 0;
    double sistema = 0;
    for (const Trozo& trozo : trozos) (trozo.pista == Pista::mic ? mic : sistema) += trozo.segundos;
    EXPECT_NEAR(mic, sistema, 0.1);
    EXPECT_LE(mic, segundos);
    EXPECT_GT(mic, segundos - 0.6);
}

// The virtual microphone goes away and comes back: its track is listed as down, then back,
// which counts as one more change of microphone; the system track never drops.
TEST(GrabadoraNativa, MicrofonoQueSeVaYVuelve) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    corro::OpcionesGrabadora opciones;
    opciones.programarReintentos = &pruebas::programarDeprisa;
    pruebas::Banco banco(1.0, opciones);
    pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid()));
    ASSERT_TRUE(pruebas::esperarQue([&] { return cerradosPorPista(banco, 1); }, std::chrono::seconds(60)));
    QString modulo;
    for (const QString& linea : pruebas::pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}).split('\n')) {
        if (linea.contains(QStringLiteral("source_name=microvirtual"))) modulo = linea.section('\t', 0, 0);
    }
    ASSERT_FALSE(modulo.isEmpty());
    pruebas::pactl({QStringLiteral("unload-module"), modulo});
    EXPECT_TRUE(pruebas::esperarQue([&] { return banco.grabadora.pistasCaidas() == QSet<Pista>{Pista::mic}; },
                                    std::chrono::seconds(10)));
    const qint64 cambios = banco.grabadora.cambiosDeMicro();
    pruebas::pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"), QStringLiteral("master=microfuente.monitor"),
                    QStringLiteral("source_name=microvirtual")});
    pruebas::pactl({QStringLiteral("set-default-source"), QStringLiteral("microvirtual")});
    EXPECT_TRUE(pruebas::esperarQue([&] { return banco.grabadora.pistasCaidas().isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(banco.grabadora.cambiosDeMicro(), cambios + 1);
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Grabando>());
    const QList<Trozo> trozos = pruebas::esperar(banco.grabadora.parar());
    EXPECT_FALSE(dePista(trozos, Pista::mic).empty());
}

// The writer cannot go on (its meeting folder was taken away): the recording ends in a
// failure, the sources are stopped and a later stop has nothing left to do.
TEST(GrabadoraNativa, FalloDelEscritorTerminaLaGrabacion) {
    pruebas::Banco banco;
    const QUuid reunion = QUuid::createUuid();
    pruebas::esperar(banco.grabadora.empezar(reunion));
    ASSERT_TRUE(pruebas::esperarQue([&] { return !banco.llegados.empty(); }, std::chrono::seconds(10)));
    // Moved away at once: removing it file by file races with the writer's next file.
    const QString carpeta = NombreTrozo::carpeta(reunion, banco.grabadora.carpeta());
    ASSERT_TRUE(QDir().rename(carpeta, carpeta + QStringLiteral(".quitada")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.grabadora.estado().es<EstadoGrabadora::Fallo>(); },
                                    std::chrono::seconds(10)));
    EXPECT_FALSE(banco.grabadora.reunionEnCurso());
    EXPECT_EQ(banco.grabadora.niveles(), corro::NivelesPistas::silencio());
    EXPECT_TRUE(pruebas::esperarQue([] { return pruebas::grabacionesAbiertas() == 0; }));
    EXPECT_TRUE(pruebas::esperar(banco.grabadora.parar()).isEmpty());
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Fallo>());
}

// A stop asked for while the sources are still starting is carried out once the start is
// over: nothing keeps recording, the marker is gone and the state is stopped.
TEST(GrabadoraNativa, PararMientrasPreparaDetieneAlTerminarElArranque) {
    pruebas::Banco banco;
    const QUuid reunion = QUuid::createUuid();
    bool empezada = false;
    std::optional<QList<Trozo>> devueltos;
    QCoro::Task<void> empezar = empezarYAnotar(banco.grabadora, reunion, empezada);
    EXPECT_THROW(pruebas::esperar(banco.grabadora.empezar(QUuid::createUuid())), FalloCaptura);  // "ya está grabando"
    QCoro::Task<void> parar = pararYAnotar(banco.grabadora, devueltos);
    ASSERT_TRUE(pruebas::esperarQue([&] { return empezada && devueltos.has_value(); }, std::chrono::seconds(15)));
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Parada>());
    EXPECT_FALSE(banco.grabadora.reunionEnCurso());
    EXPECT_FALSE(QFile::exists(NombreTrozo::carpeta(reunion, banco.grabadora.carpeta()) + QStringLiteral("/grabando")));
    EXPECT_EQ(pruebas::grabacionesAbiertas(), 0);
    // And the recorder records normally afterwards.
    pruebas::esperar(banco.grabadora.empezar(reunion));
    EXPECT_TRUE(banco.grabadora.estado().es<EstadoGrabadora::Grabando>());
    pruebas::esperar(banco.grabadora.parar());
}

// A microphone the sound server refuses ends the start before anything is written.
TEST(GrabadoraNativa, SinPermisoDelMicrofonoNoEmpieza) {
    corro::OpcionesGrabadora opciones;
    opciones.permisoMicro = [] { return corro::PermissionStatus::denied; };
    pruebas::Banco banco(1.0, opciones);
    const QUuid reunion = QUuid::createUuid();
    const FalloCaptura esperado = FalloCaptura::SinPermiso{corro::Permiso::microfono};
    try {
        pruebas::esperar(banco.grabadora.empezar(reunion));
        ADD_FAILURE() << "empezó";
    } catch (const FalloCaptura& fallo) {
        EXPECT_TRUE(fallo == esperado) << fallo.what();
    }
    EXPECT_TRUE(banco.grabadora.estado() == EstadoGrabadora(EstadoGrabadora::Fallo{esperado}));
    EXPECT_FALSE(QDir(NombreTrozo::carpeta(reunion, banco.grabadora.carpeta())).exists());
    EXPECT_TRUE(pruebas::esperar(banco.grabadora.parar()).isEmpty());
    EXPECT_TRUE(banco.grabadora.estado() == EstadoGrabadora(EstadoGrabadora::Fallo{esperado}));
}

// A server that turns this program away: the start fails with the permission the system
// audio needs, and the marker and the new, empty folder are removed again.
TEST(GrabadoraNativa, ServidorQueRechazaDejaLaCarpetaComoEstaba) {
    pruebas::ServidorPulsoPropio servidor(true);
    servidor.arrancar();
    corro::OpcionesGrabadora opciones;
    opciones.permisoMicro = [] { return corro::PermissionStatus::unknown; };
    pruebas::Banco banco(1.0, opciones);
    const QUuid reunion = QUuid::createUuid();
    EXPECT_THROW(pruebas::esperar(banco.grabadora.empezar(reunion)), FalloCaptura);
    const EstadoGrabadora estado = banco.grabadora.estado();
    const auto* fallo = estado.como<EstadoGrabadora::Fallo>();
    ASSERT_NE(fallo, nullptr);
    EXPECT_TRUE(fallo->fallo == FalloCaptura(FalloCaptura::SinPermiso{corro::Permiso::audioSistema})) << fallo->fallo.what();
    EXPECT_FALSE(QDir(NombreTrozo::carpeta(reunion, banco.grabadora.carpeta())).exists());
}

// The recorder goes away while its stop is still closing the last chunks on another thread:
// nothing of that teardown may reach the recorder afterwards, and the chunks are still written.
TEST(GrabadoraNativa, DestruidaMientrasParaNadieLaLlama) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    pruebas::HogarTemporal hogar;
    pruebas::SinPantalla pantalla;
    corro::DormidorReal dormidor;
    corro::RelojSistema reloj;
    auto grabadora = std::make_unique<corro::GrabadoraNativa>(hogar.datos() + QStringLiteral("/Tertulio/Trozos"), 1.0,
                                                              pantalla, dormidor, reloj, corro::OpcionesGrabadora{});
    int avisosTrasIrse = 0;
    bool ida = false;
    grabadora->alTrozoListo = [&](const Trozo&) {
        if (ida) ++avisosTrasIrse;
    };
    pruebas::esperar(grabadora->empezar(QUuid::createUuid()));
    ASSERT_TRUE(grabadora->estado().es<EstadoGrabadora::Grabando>());
    // Both tracks are under way, so that each has a chunk open for the stop to close.
    ASSERT_TRUE(pruebas::esperarQue([&] { return grabadora->niveles().sistema > 0 && grabadora->niveles().mic > 0; },
                                    std::chrono::seconds(10)));

    QCoro::Task<QList<Trozo>> parada = grabadora->parar();
    grabadora.reset();
    ida = true;
    const QList<Trozo> trozos = pruebas::esperar(std::move(parada));
    // Whatever the teardown posted to the main thread runs now, and must find nobody.
    pruebas::esperarQue([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(avisosTrasIrse, 0);
    comprobarNumeracion(trozos, 0);
    EXPECT_TRUE(pruebas::esperarQue([] { return pruebas::grabacionesAbiertas() == 0; }));
}

