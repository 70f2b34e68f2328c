#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"
#include "tests/CorroCapture/pulso/Referencia.h"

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

using pruebas::kHzPistas;
using pruebas::Pistas;
using pruebas::pistasDe;

// A dropout: how long after the tool started it begins and how long it lasts.
struct Corte {
    double en;        // seconds after the tool began to record
    double segundos;  // how long the device stays suspended
};

// A microphone that drops out while its stream stays open (a Bluetooth or USB microphone):
// the source suspended for a while, then back. Its frames of that while never come, and the
// server says nothing of them. The last one lasts past the stall watchdog (4 to 6 s without a
// buffer), which remounts.
const std::vector<Corte> kCortes = {{6, 0.1}, {11, 0.5}, {16, 0.9}, {21, 2.0}, {27, 3.5}, {35, 6.5}};
constexpr double kSegundos = 47;

// An output that drops out (a headset whose link sleeps): the sink suspended for a while, then
// back. The server holds back what is played into it and sends its monitor nothing meanwhile,
// so all that plays after comes later by the suspension.
const std::vector<Corte> kCortesDelSistema = {{9, 0.5}, {15, 0.9}, {21, 2.0}, {28, 3.5}};
constexpr double kSegundosSistema = 39;

// When a device was suspended and back, on the clock the tool times its tracks with: pactl
// answers once the server has done it, so each moment lies between the order and its answer.
struct Momentos {
    std::int64_t pedido;      // the suspension asked for
    std::int64_t suspendido;  // …and done
    std::int64_t devuelto;    // its end asked for
    std::int64_t vuelto;      // …and done

    // How long the device was away, at least and at most, in ms.
    double minimoMs() const { return static_cast<double>(devuelto - suspendido) / 1e6; }
    double maximoMs() const { return static_cast<double>(vuelto - pedido) / 1e6; }
};

// Suspends the device `dispositivo` (a sink with "suspend-sink", a source with
// "suspend-source") as `cortes` say, timed from `reloj`, started when the tool began to record.
std::vector<Momentos> cortar(const QString& orden, const QString& dispositivo, const std::vector<Corte>& cortes,
                             const QElapsedTimer& reloj) {
    std::vector<Momentos> momentos;
    for (const Corte& corte : cortes) {
        pruebas::esperarSegundos(corte.en - static_cast<double>(reloj.elapsed()) / 1000);
        Momentos m{};
        m.pedido = plataforma::relojAudioNs();
        pruebas::pactl({orden, dispositivo, QStringLiteral("1")});
        m.suspendido = plataforma::relojAudioNs();
        pruebas::esperarSegundos(corte.segundos);
        m.devuelto = plataforma::relojAudioNs();
        pruebas::pactl({orden, dispositivo, QStringLiteral("0")});
        m.vuelto = plataforma::relojAudioNs();
        momentos.push_back(m);
    }
    return momentos;
}

// A recording of the tool while a device dropped out: its tracks decoded, and when it did.
struct Grabada {
    pruebas::SalidaGrabacion salida;
    Pistas pistas;
    std::vector<Momentos> momentos;

    std::int64_t enPista(std::int64_t ns) const { return (ns - *salida.origenNs) * kHzPistas / 1'000'000'000; }
};

// Records through the tool for `segundos` while `dispositivo` drops out as `cortes` say, and
// judges the tracks' lengths at the stop.
void grabarCortando(double segundos, const QString& orden, const QString& dispositivo, const std::vector<Corte>& cortes,
                    Grabada& grabada) {
    pruebas::HogarTemporal hogar;
    QProcess proceso;
    pruebas::arrancarGrabacion(proceso, hogar.datos(), QString::number(segundos), QString::number(2 * segundos));
    ASSERT_TRUE(pruebas::esperarGrabando(proceso));
    QElapsedTimer reloj;
    reloj.start();
    grabada.momentos = cortar(orden, dispositivo, cortes, reloj);
    ASSERT_TRUE(proceso.waitForFinished(static_cast<int>(segundos + 120) * 1000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    grabada.salida = pruebas::leerSalidaGrabacion(proceso.readAllStandardOutput());
    ASSERT_TRUE(grabada.salida.origenNs);
    grabada.pistas = pistasDe(grabada.salida);
    pruebas::juzgarLargos(grabada.pistas.mic.size(), grabada.pistas.sistema.size());
}

// The signed distance from the system's click nearest `en` to the nearest microphone click, in ms.
double distanciaEn(const std::vector<std::int64_t>& sistema, const std::vector<std::int64_t>& mic, std::int64_t en) {
    const auto cerca = [](const std::vector<std::int64_t>& clics, std::int64_t x) {
        return *std::min_element(clics.begin(), clics.end(), [x](std::int64_t a, std::int64_t b) { return std::abs(a - x) < std::abs(b - x); });
    };
    const std::int64_t c = cerca(sistema, en);
    return static_cast<double>(c - cerca(mic, c)) * 1000 / kHzPistas;
}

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
    ASSERT_NO_FATAL_FAILURE(grabarCortando(kSegundos, QStringLiteral("suspend-source"),
                                           QLatin1String(pruebas::MicrofonoQueOye::fuente), kCortes, grabada));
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

// One track of a recording whose output dropped out, against the plain recording of its
// source, which lacks the dropouts (it got nothing meanwhile, as the recorder) and tells when
// the server handed each sound over. Between dropouts, from click to click, the track is its
// source's audio: nothing moved, silenced or lost, and every click lies within the aligner's
// tolerance of when the plain recording got it, after a dropout as before it. At each dropout,
// between the clicks on either side of it, the track holds silence as long as the sink was away
// at least, within the tolerance, and no click is lost there. How far the clicks after a dropout
// move against those before is the dropout plus the drift the aligner left alone before it
// (within its tolerance) and realigns there: printed, and judged only through where they lie.
void juzgarPistaConCortes(const char* nombre, const std::vector<float>& pista, const std::vector<float>& referencia,
                          const pruebas::Referencia& cuando, const Grabada& grabada) {
    SCOPED_TRACE(nombre);
    const auto clics = pruebas::clics(pista, kHzPistas);
    const auto deReferencia = pruebas::clics(referencia, kHzPistas);
    const auto indice = [&](std::int64_t x) {
        return std::min_element(deReferencia.begin(), deReferencia.end(),
                                [x](std::int64_t a, std::int64_t b) { return std::abs(a - x) < std::abs(b - x); }) -
               deReferencia.begin();
    };
    // A click lasts 10 ms. The sound stops and comes back at any point of one, so the clicks on
    // the edges of a dropout may be cut, rising late or trailing into its silence.
    constexpr std::int64_t kClic = kHzPistas / 100;
    // The clicks on either side of each dropout, found by the silence it left in the track.
    struct Borde {
        std::int64_t antes;
        std::int64_t despues;
    };
    std::vector<Borde> bordes;
    for (const Momentos& m : grabada.momentos) {
        const pruebas::Tramo hueco =
            pruebas::silencioMayor(pista, grabada.enPista(m.pedido) - kHzPistas / 2, grabada.enPista(m.vuelto) + kHzPistas);
        const auto antes = std::find_if(clics.rbegin(), clics.rend(), [&](std::int64_t c) { return c < hueco.desde; });
        const auto despues = std::find_if(clics.begin(), clics.end(), [&](std::int64_t c) { return c >= hueco.hasta; });
        ASSERT_TRUE(antes != clics.rend() && despues != clics.end());
        bordes.push_back({*antes, *despues});
    }
    // Each stretch begins past the click that ends a dropout and ends where the click before the
    // next one rises, so that no cut click is judged as a moved one. The first begins past the
    // track's first click, a second in at the soonest: a stream that starts late begins with
    // silence, or in the middle of a click.
    ASSERT_FALSE(clics.empty());
    std::int64_t desde = std::max<std::int64_t>(kHzPistas, clics.front() + kClic);
    std::optional<pruebas::FrenteAReferencia> previo;
    for (std::size_t i = 0; i <= bordes.size(); ++i) {
        const std::int64_t hasta = i < bordes.size() ? bordes[i].antes : static_cast<std::int64_t>(pista.size()) - kHzPistas / 2;
        // Where the stretch lies against the reference: after the previous one by the dropout between them.
        const std::int64_t cercaDe = previo ? previo->desfase + (bordes[i - 1].despues - bordes[i - 1].antes) - kHzPistas : 0;
        const pruebas::FrenteAReferencia f = pruebas::juzgarPista(nombre, pista, referencia, {desde, hasta}, cercaDe);
        // Each click of the stretch against the moment the plain recording says it was captured.
        // The chunks are ADTS, which has no field for the encoder's priming, so the decoder hands
        // it out first: the track's frame k is decoded sample k plus one AAC frame. The click
        // before a dropout is left out: a buffer the device stopped in the middle of reaches a
        // plain client only when it comes back, which would put the click that much later.
        double lejosMs = 0;
        double enSegundo = 0;
        for (const std::int64_t c : clics) {
            if (c < desde || c > hasta || (c == hasta && i < bordes.size())) continue;
            const std::optional<std::int64_t> captado = cuando.capturado(c - f.desfase);
            if (!captado) continue;
            const std::int64_t enPista = c - pruebas::kMuestrasPorTramaAac;
            const double ms = static_cast<double>(*grabada.salida.origenNs + enPista * 1'000'000'000 / kHzPistas - *captado) / 1e6;
            if (std::abs(ms) > std::abs(lejosMs)) {
                lejosMs = ms;
                enSegundo = static_cast<double>(c) / kHzPistas;
            }
        }
        std::printf("[ cifras   ] %s %.1f–%.1f s: los clics a lo sumo %+.1f ms de cuando los captó la referencia\n", nombre,
                    static_cast<double>(desde) / kHzPistas, static_cast<double>(hasta) / kHzPistas, lejosMs);
        EXPECT_LE(std::abs(lejosMs), pruebas::kToleranciaMs) << "a los " << enSegundo << " s";
        if (previo) {
            const Momentos& m = grabada.momentos[i - 1];
            const auto [antes, despues] = bordes[i - 1];
            double silencioMs = 0;
            for (const pruebas::Tramo& t : pruebas::silencios(pista, antes + kClic, despues, kHzPistas / 500))
                silencioMs += static_cast<double>(t.hasta - t.desde) * 1000 / kHzPistas;
            const double movidoMs = static_cast<double>(f.desfase - previo->desfase) * 1000 / kHzPistas;
            // The click on the edge of a dropout may lie on both sides of it: cut in two, or partly
            // handed over again when the source comes back (a remapped source does so, and the
            // plain recording gets it the same). It is one click of the source, none lost.
            const auto ultimo = indice(antes - previo->desfase);
            const auto primero = indice(despues - f.desfase);
            const auto saltados = primero - ultimo - (primero == ultimo ? 0 : 1);
            // What the server lost there for a plain client (a hole it reported, which parec
            // drops and the recorder fills with silence in its place), as the reference's clicks
            // show: the signal's lie whole seconds apart.
            const std::int64_t suyo = deReferencia[static_cast<std::size_t>(primero)] - deReferencia[static_cast<std::size_t>(ultimo)];
            const double perdidoEnReferenciaMs =
                static_cast<double>((suyo + kHzPistas / 2) / kHzPistas * kHzPistas - suyo) * 1000 / kHzPistas;
            std::printf("[ cifras   ] %s, corte de %.0f–%.0f ms: silencio %.1f ms, clics %+.1f ms frente a la referencia, "
                        "%lld clics perdidos en él; la referencia perdió %.1f ms ahí\n",
                        nombre, m.minimoMs(), m.maximoMs(), silencioMs, movidoMs, static_cast<long long>(saltados),
                        perdidoEnReferenciaMs);
            EXPECT_GE(silencioMs, m.minimoMs() - pruebas::kToleranciaMs);
            EXPECT_EQ(saltados, 0);
        }
        previo = f;
        if (i < bordes.size()) desde = bordes[i].despues + kClic;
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
    ASSERT_NO_FATAL_FAILURE(
        grabarCortando(kSegundosSistema, QStringLiteral("suspend-sink"), QStringLiteral("altavoz"), kCortesDelSistema, grabada));
    const std::vector<float> altavoz = deAltavoz.parar();
    const std::vector<float> delMic = delMicrofono.parar();
    std::printf("[ cifras   ] el reproductor se quedó sin sonido %d veces\n", senales.vacios());
    juzgarPistaConCortes("sistema", grabada.pistas.sistema, altavoz, deAltavoz, grabada);
    juzgarPistaConCortes("mic", grabada.pistas.mic, delMic, delMicrofono, grabada);
    const auto clicsMic = pruebas::clics(grabada.pistas.mic, kHzPistas);
    const auto clicsSistema = pruebas::clics(grabada.pistas.sistema, kHzPistas);
    const auto final = static_cast<std::int64_t>(std::min(grabada.pistas.mic.size(), grabada.pistas.sistema.size())) - kHzPistas / 2;
    // Before the first dropout the distance is the tracks' own: the test's microphone, a remapped
    // source, holds part of its audio back by about one buffer, which no timeline can tell from
    // capture time. Each dropout may place each track anew within the aligner's tolerance, so
    // after each the distance lies within it of that one. It is judged clear of the dropouts, from
    // a second after one ends to half a second before the next is asked for: across a gap, a
    // click whose twin fell just inside the other track's silence would pair with one a second
    // away.
    const std::int64_t primero = grabada.enPista(grabada.momentos.front().pedido) - kHzPistas / 2;
    ASSERT_GT(primero, 3 * kHzPistas);
    const double base = distanciaEn(clicsSistema, clicsMic, (2 * kHzPistas + primero) / 2);
    std::printf("[ cifras   ] antes de los cortes: sistema − micrófono %+.1f ms\n", base);
    std::int64_t desde = 2 * kHzPistas;
    for (std::size_t i = 0; i <= grabada.momentos.size(); ++i) {
        const std::int64_t hasta = i < grabada.momentos.size() ? grabada.enPista(grabada.momentos[i].pedido) - kHzPistas / 2 : final;
        const pruebas::Desfase d = pruebas::desfase(clicsSistema, clicsMic, desde, hasta, base);
        std::printf("[ cifras   ] distancia entre las pistas de %.1f a %.1f s: %+.1f ms, a lo sumo %.1f ms de la de antes (a los %.1f s)\n",
                    static_cast<double>(desde) / kHzPistas, static_cast<double>(hasta) / kHzPistas,
                    distanciaEn(clicsSistema, clicsMic, (desde + hasta) / 2), d.maximoMs, d.enSegundo);
        EXPECT_LE(d.maximoMs, pruebas::kToleranciaMs) << "a los " << d.enSegundo << " s";
        if (i < grabada.momentos.size()) desde = grabada.enPista(grabada.momentos[i].vuelto) + kHzPistas;
    }
}

class CortesDeFuente : public testing::Test {
protected:
    void SetUp() override {
        // pipewire-pulse accepts a suspend and goes on delivering the device's frames to every
        // stream: no dropout comes of it there.
        if (pruebas::pactl({QStringLiteral("info")}).contains(QLatin1String("PipeWire")))
            GTEST_SKIP() << "PipeWire no deja de entregar una fuente suspendida";
    }
};

TEST_F(CortesDeFuente, ElMicrofonoQueSeCortaSigueEnSuSitio) { grabarConCortes(); }

TEST_F(CortesDeFuente, ElMicrofonoQueSeCortaSigueEnSuSitioConTodosLosNucleosOcupados) {
    const pruebas::NucleosOcupados ocupados;
    grabarConCortes();
}

// The output's dropouts are made on a PulseAudio server of the test's own, whichever server the
// session runs.
TEST(CortesDeSalida, LaSalidaQueSeCortaLlegaMasTardeConSilencioEnElHueco) { grabarConCortesDelSistema(); }

TEST(CortesDeSalida, LaSalidaQueSeCortaLlegaMasTardeConSilencioEnElHuecoConTodosLosNucleosOcupados) {
    const pruebas::NucleosOcupados ocupados;
    grabarConCortesDelSistema();
}

}  // namespace
