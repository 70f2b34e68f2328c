#include "tests/CorroCapture/pulso/ClicsEnPistas.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"

#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/NucleosOcupados.h"
#include "tests/fixtures/SenalesSincronas.h"
#include "tests/fixtures/SonidoPrueba.h"

#include "Plataforma/Audio/RelojAudio.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace {

using pruebas::kHzPistas;
using pruebas::Pistas;
using pruebas::pistasDe;

// A microphone that drops out while its stream stays open (a Bluetooth or USB microphone):
// the source suspended for a while, then back. Its frames of that while never come, and the
// server says nothing of them.
struct Corte {
    double en;        // seconds after the tool started
    double segundos;  // how long the source stays suspended
};
// The last one lasts past the stall watchdog (4 to 6 s without a buffer), which remounts.
const std::vector<Corte> kCortes = {{6, 0.1}, {11, 0.5}, {16, 0.9}, {21, 2.0}, {27, 3.5}, {35, 6.5}};
constexpr double kSegundos = 47;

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
    pruebas::HogarTemporal hogar;
    QProcess proceso;
    QElapsedTimer reloj;
    reloj.start();
    pruebas::arrancarGrabacion(proceso, hogar.datos(), QString::number(kSegundos), QString::number(2 * kSegundos));
    // When each dropout began and ended, on the clock the tool times its tracks with.
    std::vector<std::pair<std::int64_t, std::int64_t>> momentos;
    const auto fuente = QLatin1String(pruebas::MicrofonoQueOye::fuente);
    for (const Corte& corte : kCortes) {
        pruebas::esperarSegundos(corte.en - static_cast<double>(reloj.elapsed()) / 1000);
        pruebas::pactl({QStringLiteral("suspend-source"), fuente, QStringLiteral("1")});
        const std::int64_t desde = plataforma::relojAudioNs();
        pruebas::esperarSegundos(corte.segundos);
        pruebas::pactl({QStringLiteral("suspend-source"), fuente, QStringLiteral("0")});
        momentos.emplace_back(desde, plataforma::relojAudioNs());
    }
    ASSERT_TRUE(proceso.waitForFinished(static_cast<int>(kSegundos + 120) * 1000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    const pruebas::SalidaGrabacion salida = pruebas::leerSalidaGrabacion(proceso.readAllStandardOutput());
    ASSERT_TRUE(salida.origenNs);
    const Pistas pistas = pistasDe(salida);
    const auto clicsMic = pruebas::clics(pistas.mic, kHzPistas);
    const auto clicsSistema = pruebas::clics(pistas.sistema, kHzPistas);
    ASSERT_GT(clicsMic.size(), 10u);
    ASSERT_GT(clicsSistema.size(), 10u);
    const double largoMic = static_cast<double>(pistas.mic.size()) / kHzPistas;
    const double largoSistema = static_cast<double>(pistas.sistema.size()) / kHzPistas;
    std::printf("[ cifras   ] pistas: micrófono %.2f s, sistema %.2f s\n", largoMic, largoSistema);
    EXPECT_NEAR(largoMic, largoSistema, pruebas::kToleranciaMs / 1000);

    const auto enPista = [&](std::int64_t ns) { return (ns - *salida.origenNs) * kHzPistas / 1'000'000'000; };
    // The distance before the first dropout, from its second second on (a stream that starts
    // late on a busy machine begins with silence).
    const std::int64_t primero = enPista(momentos.front().first) - kHzPistas / 4;
    ASSERT_GT(primero, 3 * kHzPistas);
    const double base = distanciaEn(clicsSistema, clicsMic, (2 * kHzPistas + primero) / 2);
    const pruebas::Desfase antes = pruebas::desfase(clicsSistema, clicsMic, 2 * kHzPistas, primero, base);
    std::printf("[ cifras   ] antes de los cortes: sistema − micrófono %+.1f ms (variación %.1f ms)\n", base, antes.dispersionMs);
    EXPECT_LE(antes.maximoMs, pruebas::kToleranciaMs);
    for (std::size_t i = 0; i < momentos.size(); ++i) {
        SCOPED_TRACE(kCortes[i].segundos);
        // A second and a half after the source is back (a remount's stream settles), up to the next dropout.
        const std::int64_t desde = enPista(momentos[i].second) + 3 * kHzPistas / 2;
        const std::int64_t hasta = i + 1 < momentos.size() ? enPista(momentos[i + 1].first) - kHzPistas / 4
                                                           : static_cast<std::int64_t>(pistas.mic.size()) - kHzPistas;
        const pruebas::Desfase d = pruebas::desfase(clicsSistema, clicsMic, desde, hasta, base);
        const double silencio = pruebas::silencioMayorMs(pistas.mic, enPista(momentos[i].first) - kHzPistas / 2, desde);
        std::printf("[ cifras   ] corte de %.2f s (silencio puesto en la pista %.0f ms): tras él, %+.1f ms (a lo sumo %.1f ms del sitio de antes)\n",
                    static_cast<double>(momentos[i].second - momentos[i].first) / 1e9, silencio,
                    distanciaEn(clicsSistema, clicsMic, (desde + hasta) / 2), d.maximoMs);
        EXPECT_LE(d.maximoMs, pruebas::kToleranciaMs) << "a los " << d.enSegundo << " s";
    }
}

class CortesDeFuente : public testing::Test {
protected:
    void SetUp() override {
        // pipewire-pulse accepts a suspend and goes on delivering the source's frames to every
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
