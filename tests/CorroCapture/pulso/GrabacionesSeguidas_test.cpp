#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"
#include "tests/CorroCapture/pulso/Referencia.h"

#include "tests/fixtures/CompilacionParalela.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/NucleosOcupados.h"
#include "tests/fixtures/SenalesSincronas.h"
#include "tests/fixtures/SonidoPrueba.h"

#include "Plataforma/Audio/RelojAudio.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using pruebas::enPipeWire;
using pruebas::kHzPistas;
using pruebas::Pistas;
using pruebas::pistasDe;

// Recordings of a minute each, several at once as separate processes, so that twenty of them
// take five minutes: each has its own streams on the server, as two programs recording would.
constexpr int kALaVez = 4;
constexpr int kSegundos = 60;
// The output moves to the headphones this far into the recordings that switch.
constexpr double kSegundoDelCambio = 30;

// One track over a stretch against its source's plain recording (`cuando` the same recording,
// which tells when each sound was captured; frame 0 of the track at `origenNs`): nothing
// inserted or dropped, and no click later than the aligner's tolerance after the latest moment
// the plain recording says it was captured. Counts the recording as spliced when it is.
pruebas::FrenteAReferencia juzgarPista(const char* nombre, const std::vector<float>& muestras,
                                       const std::vector<float>& referencia, const pruebas::Referencia& cuando,
                                       std::int64_t origenNs, const pruebas::Tramo& tramo, int& empalmesVistos) {
    // The plain recording began seconds before the tool at times, and a stretch pairs as well
    // with the reference a turn of the marks away: the pairing nearest where frame 0 lies in it.
    const pruebas::FrenteAReferencia f =
        pruebas::juzgarPista(nombre, muestras, referencia, tramo, -cuando.frameEn(origenNs).value_or(0));
    if (f.empalmes > 0 || f.silencioMs >= pruebas::kSilencioPropioMs) ++empalmesVistos;
    const pruebas::LejosDeLaCaptura lejos =
        pruebas::lejosDeLaCaptura(pruebas::clics(muestras, kHzPistas), tramo.desde, tramo.hasta, f.desfase, cuando, origenNs);
    std::printf("[ cifras   ] %s: los clics de %+.1f a %+.1f ms de cuando los captó la referencia\n", nombre, lejos.tempranoMs,
                lejos.tardeMs);
    EXPECT_LE(lejos.tardeMs, pruebas::kToleranciaMs) << nombre << " a los " << lejos.enSegundoTarde << " s";
    return f;
}

// Records through the tool and judges what it wrote against plain recordings of its sources.
class Grabaciones : public testing::Test {
protected:
    // Records `aLaVez` recordings of `segundos` at once through the tool (switching the output halfway when
    // `cambiar`), and judges every track against a plain recording of the source it records (a
    // sink's monitor, or the microphone): no silence written into it, its clicks as far apart as
    // the server delivered them, and the system track's clicks at a fixed distance from the
    // microphone's, within the aligner's tolerance, less what the microphone's source itself
    // moved. With a switch, the stretch around it is left out (the system track hears
    // another sink from there) and the distance is judged after it.
    // When `sinJuicio` is given, a run whose test microphone lost its own way against the sink
    // it hears (so that no reference can part the recorder's moves from the source's) is not
    // judged: `*sinJuicio` says so, and the caller may record again.
    void grabarYJuzgar(bool cambiar, int aLaVez = kALaVez, int segundos = kSegundos, bool* sinJuicio = nullptr) {
        pruebas::HogarTemporal hogar;
        // What the server itself delivered from each source the tracks record, beside the
        // recorder: the sinks' monitors and the microphone, which is a source of its own (its
        // holes are not the sink's).
        pruebas::Referencia deAltavoz(QStringLiteral("altavoz.monitor"));
        std::optional<pruebas::Referencia> deAuriculares;
        if (cambiar) deAuriculares.emplace(QStringLiteral("auriculares.monitor"));
        pruebas::Referencia delMicrofono(QLatin1String(pruebas::MicrofonoQueOye::fuente));
        std::vector<std::unique_ptr<QProcess>> procesos(static_cast<std::size_t>(aLaVez));
        for (int i = 0; i < aLaVez; ++i) {
            auto& proceso = procesos[static_cast<std::size_t>(i)];
            proceso = std::make_unique<QProcess>();
            pruebas::arrancarGrabacion(*proceso, hogar.datos() + QStringLiteral("/%1").arg(i), QString::number(segundos),
                                       QString::number(2 * segundos));
        }
        // The switch's moment on the clock the tool times its tracks with.
        std::int64_t cambioNs = 0;
        if (cambiar) {
            pruebas::esperarSegundos(kSegundoDelCambio);
            cambioNs = plataforma::relojAudioNs();
            pruebas::pactl({QStringLiteral("set-default-sink"), QStringLiteral("auriculares")});
        }
        for (auto& proceso : procesos) ASSERT_TRUE(proceso->waitForFinished((segundos + 120) * 1000));
        const std::vector<float> altavoz = deAltavoz.parar();
        const std::vector<float> auriculares = cambiar ? deAuriculares->parar() : std::vector<float>{};
        const std::vector<float> microfono = delMicrofono.parar();
        // The sink the microphone hears, and the system track's after any switch.
        const std::vector<float>& oidoPorMic = cambiar ? auriculares : altavoz;
        // What the test's microphone itself lost or gained against the sink it hears (PipeWire's
        // remapped source drops a period of its graph now and then): every recording of it holds
        // the same, which is not the recorder's doing. Each track is judged against its own
        // source's reference, and the distance between the tracks only between such places.
        const pruebas::FrenteAReferencia propio = pruebas::frenteAReferencia(
            microfono, oidoPorMic, kHzPistas, static_cast<std::int64_t>(microfono.size()) - kHzPistas / 2);
        // Only places found with the two recordings paired at the right second may part the
        // distance: most of their clicks pair there (all those on one side of a hole at least).
        std::printf("[ cifras   ] el micrófono de prueba frente al sumidero que oye: %d empalmes en %d clics\n", propio.empalmes,
                    propio.clics);
        const bool juzgable = 2 * propio.clics >= static_cast<int>(microfono.size()) / kHzPistas;
        if (sinJuicio) {
            *sinJuicio = !juzgable;
            if (!juzgable) return;
        }
        EXPECT_TRUE(juzgable);
        int empalmesVistos = 0;
        for (int i = 0; i < aLaVez; ++i) {
            SCOPED_TRACE(i);
            QProcess& proceso = *procesos[static_cast<std::size_t>(i)];
            ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
            const pruebas::SalidaGrabacion salida = pruebas::leerSalidaGrabacion(proceso.readAllStandardOutput());
            EXPECT_EQ(salida.perdidos, 0);
            const Pistas pistas = pistasDe(salida);
            pruebas::juzgarLargos(pistas.mic.size(), pistas.sistema.size());
            const auto clicsMic = pruebas::clics(pistas.mic, kHzPistas);
            const auto clicsSistema = pruebas::clics(pistas.sistema, kHzPistas);
            // The first second holds the streams' start, the last the audio in flight at the end.
            // A stream that starts late (by seconds at times on a busy machine) begins with
            // silence, the time before it delivered: each track is judged from its first sound.
            const auto principio = [](const std::vector<float>& pista) {
                return std::max<std::int64_t>(kHzPistas, pruebas::primerSonido(pista) + kHzPistas / 2);
            };
            const std::int64_t principioMic = principio(pistas.mic);
            const std::int64_t principioSistema = principio(pistas.sistema);
            std::printf("[ cifras   ] primer sonido: micrófono a %.2f s, sistema a %.2f s\n",
                        static_cast<double>(pruebas::primerSonido(pistas.mic)) / kHzPistas,
                        static_cast<double>(pruebas::primerSonido(pistas.sistema)) / kHzPistas);
            const auto final = static_cast<std::int64_t>(std::min(pistas.mic.size(), pistas.sistema.size())) - kHzPistas / 2;
            ASSERT_GT(final, (segundos - 5) * kHzPistas);
            ASSERT_TRUE(salida.origenNs);
            const std::int64_t origen = *salida.origenNs;
            const pruebas::FrenteAReferencia mic =
                juzgarPista("mic", pistas.mic, microfono, delMicrofono, origen, {principioMic, final}, empalmesVistos);
            // The distance between the tracks a second after both began.
            std::int64_t alinearDesde = std::max(principioMic, principioSistema) + kHzPistas;
            if (cambiar) {
                const std::int64_t enPista = (cambioNs - origen) * kHzPistas / 1'000'000'000;
                juzgarPista("sistema antes del cambio", pistas.sistema, altavoz, deAltavoz, origen,
                            {principioSistema, enPista - 4 * kHzPistas}, empalmesVistos);
                alinearDesde = enPista + 2 * kHzPistas;
            }
            juzgarPista(cambiar ? "sistema tras el cambio" : "sistema", pistas.sistema, oidoPorMic,
                        cambiar ? *deAuriculares : deAltavoz, origen, {alinearDesde, final}, empalmesVistos);
            const pruebas::Desfase d = pruebas::juzgarDistancia(clicsSistema, clicsMic, pruebas::cortesDeLaFuente(propio, mic),
                                                                {alinearDesde, final + kHzPistas});
            std::printf("[ cifras   ] grabación %d: desalineación %.1f ms, variación %.1f ms en %zu tramos; CPU %.2f s por minuto\n",
                        i, d.maximoMs, d.dispersionMs, propio.movidos.size() + 1, salida.cpu.value_or(-1));
        }
        std::printf("[ cifras   ] empalmes en %d grabaciones: %d; carga media de la máquina %.1f\n", aLaVez, empalmesVistos,
                    pruebas::cargaMedia());
    }
};

// The long check of the capture: seven minutes of recording on each server, run when asked
// (TERTULIO_GRABACIONES_LARGAS=1), not in every test run; with TERTULIO_NUCLEOS_OCUPADOS=1 every
// core is kept busy meanwhile.
class GrabacionesSeguidas : public Grabaciones, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("TERTULIO_GRABACIONES_LARGAS"))
            GTEST_SKIP() << "grabaciones largas: TERTULIO_GRABACIONES_LARGAS=1 para hacerlas";
        if (qEnvironmentVariableIsSet("TERTULIO_NUCLEOS_OCUPADOS")) ocupados_.emplace();
    }

private:
    std::optional<pruebas::NucleosOcupados> ocupados_;
};

// The long check beside a real parallel build: twelve one-minute recordings.
class GrabacionesJuntoAUnaCompilacion : public Grabaciones, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("TERTULIO_GRABACIONES_LARGAS"))
            GTEST_SKIP() << "grabaciones largas: TERTULIO_GRABACIONES_LARGAS=1 para hacerlas";
    }
};

TEST_P(GrabacionesJuntoAUnaCompilacion, SinEmpalmesYAlineadas) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::MicrofonoQueOye microfono(QStringLiteral("altavoz"));
    pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
    const pruebas::JuntoAUnaCompilacion compilacion(QStringLiteral(TERTULIO_BASE_COMPILACION));
    grabarYJuzgar(false);
}
INSTANTIATE_TEST_SUITE_P(Rondas, GrabacionesJuntoAUnaCompilacion, testing::Range(0, 3));

// Twenty minutes in all: no silence written into any track, clicks steady, tracks aligned.
TEST_P(GrabacionesSeguidas, SinEmpalmesYAlineadas) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::MicrofonoQueOye microfono(QStringLiteral("altavoz"));
    pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
    grabarYJuzgar(false);
}
INSTANTIATE_TEST_SUITE_P(Rondas, GrabacionesSeguidas, testing::Range(0, 5));

// The same with the output moved to the headphones halfway: both sinks play the clicks, the
// microphone hears the headphones.
class GrabacionesConCambio : public GrabacionesSeguidas {};
TEST_P(GrabacionesConCambio, SinEmpalmesYAlineadasTrasCambiarLaSalida) {
    pruebas::SinSonidoAlTerminar sinSonido;
    const pruebas::Auriculares conAuriculares;
    pruebas::MicrofonoQueOye microfono(QStringLiteral("auriculares"));
    pruebas::SenalesSincronas senales({QStringLiteral("altavoz"), QStringLiteral("auriculares")});
    grabarYJuzgar(true);
}
INSTANTIATE_TEST_SUITE_P(Rondas, GrabacionesConCambio, testing::Range(0, 2));

// The long check's judge in every test run, shorter: two recordings of twenty seconds at once,
// at rest, with every core busy, and beside a real parallel build. On PipeWire the test's
// microphone, a remapped source of the sink, now and then drops a period of the graph on its own
// when the machine is busy; that run cannot judge the recorder, so it records again, up to three
// times, and fails when none could be judged.
class GrabacionCargada : public Grabaciones {
protected:
    void grabarCargada() {
        const bool pipewire = enPipeWire();
        pruebas::SinSonidoAlTerminar sinSonido;
        pruebas::MicrofonoQueOye microfono(QStringLiteral("altavoz"));
        pruebas::SenalesSincronas senales({QStringLiteral("altavoz")});
        bool sinJuicio = false;
        for (int vez = 0; vez < 3; ++vez) {
            grabarYJuzgar(false, 2, 20, pipewire ? &sinJuicio : nullptr);
            if (!sinJuicio || HasFailure()) return;
        }
        // A check that could not judge the recorder three times in a row has not shown it sound.
        FAIL() << "el micrófono de prueba perdió su propio sumidero en las tres grabaciones: nada juzgado";
    }
};

TEST_F(GrabacionCargada, SinEmpalmesYAlineadasEnReposo) { grabarCargada(); }

TEST_F(GrabacionCargada, SinEmpalmesYAlineadasConTodosLosNucleosOcupados) {
    const pruebas::NucleosOcupados ocupados;
    grabarCargada();
}

TEST_F(GrabacionCargada, SinEmpalmesYAlineadasJuntoAUnaCompilacion) {
    const pruebas::JuntoAUnaCompilacion compilacion(QStringLiteral(TERTULIO_BASE_COMPILACION));
    grabarCargada();
}

}  // namespace
