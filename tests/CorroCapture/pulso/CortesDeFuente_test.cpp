#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"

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

}  // namespace
