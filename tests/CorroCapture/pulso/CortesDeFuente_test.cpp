#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/CortesEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"
#include "tests/CorroCapture/pulso/Referencia.h"

#include "tests/fixtures/CompilacionParalela.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/NucleosOcupados.h"
#include "tests/fixtures/SenalesSincronas.h"
#include "tests/fixtures/SonidoPrueba.h"

#include "Plataforma/Audio/RelojAudio.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using pruebas::CorteProgramado;
using pruebas::distanciaEn;
using pruebas::Grabada;
using pruebas::grabarCortando;
using pruebas::juzgarPistaConCortes;
using pruebas::kHzPistas;
using pruebas::LaReferencia;
using pruebas::Momentos;
using pruebas::Pistas;

// A microphone that drops out while its stream stays open (a Bluetooth or USB microphone):
// the source suspended for a while, then back. Its frames of that while never come, and the
// server says nothing of them. The last one lasts past the stall watchdog (4 to 6 s without a
// buffer), which remounts.
const std::vector<CorteProgramado> kCortes = {{6, 0.1}, {11, 0.5}, {16, 0.9}, {21, 2.0}, {27, 3.5}, {35, 6.5}};
constexpr double kSegundos = 47;

// An output that drops out (a headset whose link sleeps): the sink suspended for a while, then
// back. The server holds back what is played into it and sends its monitor nothing meanwhile,
// so all that plays after comes later by the suspension.
const std::vector<CorteProgramado> kCortesDelSistema = {{9, 0.5}, {15, 0.9}, {21, 2.0}, {28, 3.5}};
constexpr double kSegundosSistema = 39;

// Both tracks hear the same clicks at the same instants. Records through the tool while the
// microphone drops out as in kCortes, then judges each stretch between dropouts: the
// microphone's clicks lie where they lay against the system's before the first dropout, within
// the aligner's tolerance (silence took the missing audio's place), and both tracks have the
// same length within it.
void grabarConCortes() {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::MicrofonoQueOye microfono(QStringLiteral("altavoz"));
    pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
    Grabada grabada;
    ASSERT_NO_FATAL_FAILURE(grabarCortando(
        kSegundos, pruebas::suspender(QStringLiteral("suspend-source"), QLatin1String(pruebas::MicrofonoQueOye::fuente)), kCortes,
        grabada));
    const Pistas& pistas = grabada.pistas;
    const std::vector<Momentos>& momentos = grabada.momentos;
    const auto clicsMic = pruebas::clics(pistas.mic, kHzPistas);
    const auto clicsSistema = pruebas::clics(pistas.sistema, kHzPistas);
    ASSERT_GT(clicsMic.size(), 10u);
    ASSERT_GT(clicsSistema.size(), 10u);

    const auto enPista = [&](std::int64_t ns) { return grabada.enPista(ns); };
    // The distance before the first dropout, from its second second on (a stream that starts
    // late on a busy machine begins with silence).
    const std::int64_t primero = enPista(momentos.front().suspendido) - kHzPistas / 4;
    ASSERT_GT(primero, 3 * kHzPistas);
    const double base = distanciaEn(clicsSistema, clicsMic, (2 * kHzPistas + primero) / 2);
    const pruebas::Desfase antes = pruebas::desfase(clicsSistema, clicsMic, 2 * kHzPistas, primero, base);
    std::printf("[ cifras   ] antes de los cortes: sistema − micrófono %+.1f ms (variación %.1f ms)\n", base, antes.dispersionMs);
    EXPECT_LE(antes.maximoMs, pruebas::kToleranciaMs);
    for (std::size_t i = 0; i < momentos.size(); ++i) {
        SCOPED_TRACE(kCortes[i].segundos);
        // A second and a half after the source is back (a remount's stream settles), up to the next dropout.
        const std::int64_t desde = enPista(momentos[i].vuelto) + 3 * kHzPistas / 2;
        const std::int64_t hasta = i + 1 < momentos.size() ? enPista(momentos[i + 1].suspendido) - kHzPistas / 4
                                                           : static_cast<std::int64_t>(pistas.mic.size()) - kHzPistas;
        const pruebas::Desfase d = pruebas::desfase(clicsSistema, clicsMic, desde, hasta, base);
        const double silencio = pruebas::silencioMayorMs(pistas.mic, enPista(momentos[i].suspendido) - kHzPistas / 2, desde);
        std::printf("[ cifras   ] corte de %.2f s (silencio puesto en la pista %.0f ms): tras él, %+.1f ms (a lo sumo %.1f ms del sitio de antes)\n",
                    static_cast<double>(momentos[i].vuelto - momentos[i].suspendido) / 1e9, silencio,
                    distanciaEn(clicsSistema, clicsMic, (desde + hasta) / 2), d.maximoMs);
        EXPECT_LE(d.maximoMs, pruebas::kToleranciaMs) << "a los " << d.enSegundo << " s";
    }
}

// Both tracks hear the sink that drops out as in kCortesDelSistema (the microphone hears what
// it plays). Records through the tool beside plain recordings of both sources and judges each
// track against its own, and the distance between the tracks, which the dropouts do not move.
// All of it on a sound server of its own: suspending its speaker touches no other test's sound,
// and the server goes with the test, leaving nothing behind.
void grabarConCortesDelSistema() {
    const pruebas::ServidorPulsoPropio servidor;
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    pruebas::MicrofonoQueOye microfono(QStringLiteral("altavoz"));
    pruebas::Referencia deAltavoz(QStringLiteral("altavoz.monitor"));
    pruebas::Referencia delMicrofono(QLatin1String(pruebas::MicrofonoQueOye::fuente));
    pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
    Grabada grabada;
    ASSERT_NO_FATAL_FAILURE(grabarCortando(kSegundosSistema, pruebas::suspender(QStringLiteral("suspend-sink"), QStringLiteral("altavoz")),
                                           kCortesDelSistema, grabada));
    const std::vector<float> altavoz = deAltavoz.parar();
    const std::vector<float> delMic = delMicrofono.parar();
    std::printf("[ cifras   ] el reproductor se quedó sin sonido %d veces\n", senales.vacios());
    // The plain recordings lack the dropouts too: the sink itself stopped.
    juzgarPistaConCortes("sistema", grabada.pistas.sistema, altavoz, deAltavoz, grabada, LaReferencia::tambienSinSonido);
    juzgarPistaConCortes("mic", grabada.pistas.mic, delMic, delMicrofono, grabada, LaReferencia::tambienSinSonido);
    pruebas::juzgarDistanciaEntreCortes(grabada);
}

class CortesDeFuente : public testing::Test {
protected:
    void SetUp() override {
        // pipewire-pulse accepts a suspend and goes on delivering the device's frames to every
        // stream: no dropout comes of it there.
        if (pruebas::enPipeWire())
            GTEST_SKIP() << "PipeWire no deja de entregar una fuente suspendida";
    }
};

TEST_F(CortesDeFuente, ElMicrofonoQueSeCortaSigueEnSuSitio) { grabarConCortes(); }

TEST_F(CortesDeFuente, ElMicrofonoQueSeCortaSigueEnSuSitioConTodosLosNucleosOcupados) {
    const pruebas::NucleosOcupados ocupados;
    grabarConCortes();
}

TEST_F(CortesDeFuente, ElMicrofonoQueSeCortaSigueEnSuSitioJuntoAUnaCompilacion) {
    const pruebas::JuntoAUnaCompilacion compilacion(QStringLiteral(TERTULIO_BASE_COMPILACION));
    grabarConCortes();
}

// The output's dropouts are made on a PulseAudio server of the test's own, whichever server the
// session runs.
TEST(CortesDeSalida, LaSalidaQueSeCortaLlegaMasTardeConSilencioEnElHueco) { grabarConCortesDelSistema(); }

TEST(CortesDeSalida, LaSalidaQueSeCortaLlegaMasTardeConSilencioEnElHuecoConTodosLosNucleosOcupados) {
    const pruebas::NucleosOcupados ocupados;
    grabarConCortesDelSistema();
}

TEST(CortesDeSalida, LaSalidaQueSeCortaLlegaMasTardeConSilencioEnElHuecoJuntoAUnaCompilacion) {
    const pruebas::JuntoAUnaCompilacion compilacion(QStringLiteral(TERTULIO_BASE_COMPILACION));
    grabarConCortesDelSistema();
}

}  // namespace
