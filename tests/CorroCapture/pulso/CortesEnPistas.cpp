#include "tests/CorroCapture/pulso/CortesEnPistas.h"

#include "tests/CorroCapture/pulso/ClicsEnPistas.h"

#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/SenalesSincronas.h"
#include "tests/fixtures/SonidoPrueba.h"

#include "Plataforma/Audio/RelojAudio.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace pruebas {

namespace {

// Takes the sound away as `cortes` say, timed from `reloj`, started when the tool began to record.
std::vector<Momentos> cortar(const Cortador& cortador, qint64 pid, const std::vector<CorteProgramado>& cortes, const QElapsedTimer& reloj) {
    std::vector<Momentos> momentos;
    for (const CorteProgramado& corte : cortes) {
        esperarSegundos(corte.en - static_cast<double>(reloj.elapsed()) / 1000);
        Momentos m{};
        m.pedido = plataforma::relojAudioNs();
        cortador(pid, true);
        m.suspendido = plataforma::relojAudioNs();
        esperarSegundos(corte.segundos);
        m.devuelto = plataforma::relojAudioNs();
        cortador(pid, false);
        m.vuelto = plataforma::relojAudioNs();
        momentos.push_back(m);
    }
    return momentos;
}

}  // namespace

Cortador suspender(const QString& orden, const QString& dispositivo) {
    return [orden, dispositivo](qint64, bool cortado) {
        pactl({orden, dispositivo, cortado ? QStringLiteral("1") : QStringLiteral("0")});
    };
}

void grabarCortando(double segundos, const Cortador& cortador, const std::vector<CorteProgramado>& cortes, Grabada& grabada) {
    HogarTemporal hogar;
    QProcess proceso;
    arrancarGrabacion(proceso, hogar.datos(), QString::number(segundos), QString::number(2 * segundos));
    ASSERT_TRUE(esperarGrabando(proceso));
    QElapsedTimer reloj;
    reloj.start();
    grabada.momentos = cortar(cortador, proceso.processId(), cortes, reloj);
    ASSERT_TRUE(proceso.waitForFinished(static_cast<int>(segundos + 120) * 1000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    grabada.salida = leerSalidaGrabacion(proceso.readAllStandardOutput());
    ASSERT_TRUE(grabada.salida.origenNs);
    grabada.pistas = pistasDe(grabada.salida);
    juzgarLargos(grabada.pistas.mic.size(), grabada.pistas.sistema.size());
}

double distanciaEn(const std::vector<std::int64_t>& sistema, const std::vector<std::int64_t>& mic, std::int64_t en) {
    const auto cerca = [](const std::vector<std::int64_t>& clics, std::int64_t x) {
        return *std::min_element(clics.begin(), clics.end(), [x](std::int64_t a, std::int64_t b) { return std::abs(a - x) < std::abs(b - x); });
    };
    const std::int64_t c = cerca(sistema, en);
    return static_cast<double>(c - cerca(mic, c)) * 1000 / kHzPistas;
}

void juzgarPistaConCortes(const char* nombre, const std::vector<float>& pista, const std::vector<float>& referencia,
                          const Referencia& cuando, const Grabada& grabada, LaReferencia referenciaEnElHueco) {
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
        const Tramo hueco =
            silencioMayor(pista, grabada.enPista(m.pedido) - kHzPistas / 2, grabada.enPista(m.vuelto) + kHzPistas);
        const auto antes = std::find_if(clics.rbegin(), clics.rend(), [&](std::int64_t c) { return c < hueco.desde; });
        const auto despues = std::find_if(clics.begin(), clics.end(), [&](std::int64_t c) { return c >= hueco.hasta; });
        ASSERT_TRUE(antes != clics.rend() && despues != clics.end())
            << "silencio de " << static_cast<double>(hueco.desde) / kHzPistas << " a " << static_cast<double>(hueco.hasta) / kHzPistas
            << " s; " << clics.size() << " clics en " << static_cast<double>(pista.size()) / kHzPistas << " s, el último a "
            << static_cast<double>(clics.empty() ? 0 : clics.back()) / kHzPistas << " s";
        bordes.push_back({*antes, *despues});
    }
    // Each stretch begins past the click that ends a dropout and ends where the click before the
    // next one rises, so that no cut click is judged as a moved one. The first begins past the
    // track's first click, a second in at the soonest: a stream that starts late begins with
    // silence, or in the middle of a click.
    ASSERT_FALSE(clics.empty());
    std::int64_t desde = std::max<std::int64_t>(kHzPistas, clics.front() + kClic);
    std::optional<FrenteAReferencia> previo;
    for (std::size_t i = 0; i <= bordes.size(); ++i) {
        const std::int64_t hasta = i < bordes.size() ? bordes[i].antes : static_cast<std::int64_t>(pista.size()) - kHzPistas / 2;
        // Where the stretch lies against the reference: the first where the track's frame 0 lies
        // in it (the recorder may start seconds after the plain recording on a busy machine, and
        // a few seconds of clicks pair as well marks' turns apart); each after it where the
        // previous one did when the reference heard the dropout's while too, after it by the
        // dropout otherwise.
        const bool oyo = referenciaEnElHueco == LaReferencia::loOyo;
        const std::int64_t cercaDe = !previo ? -cuando.frameEn(*grabada.salida.origenNs).value_or(0)
                                             : previo->desfase + (oyo ? 0 : bordes[i - 1].despues - bordes[i - 1].antes - kHzPistas);
        const FrenteAReferencia f = juzgarPista(nombre, pista, referencia, {desde, hasta}, cercaDe);
        // Each click of the stretch against the moment the plain recording says it was captured.
        // The click before a dropout is left out: a buffer the device stopped in the middle of
        // reaches a plain client only when it comes back, which would put the click that much later.
        const LejosDeLaCaptura lejos =
            lejosDeLaCaptura(clics, desde, i < bordes.size() ? hasta : hasta + 1, f.desfase, cuando, *grabada.salida.origenNs);
        std::printf("[ cifras   ] %s %.1f–%.1f s: los clics de %+.1f a %+.1f ms de cuando los captó la referencia\n", nombre,
                    static_cast<double>(desde) / kHzPistas, static_cast<double>(hasta) / kHzPistas, lejos.tempranoMs, lejos.tardeMs);
        EXPECT_LE(lejos.tardeMs, kToleranciaMs) << "a los " << lejos.enSegundoTarde << " s";
        // Where the source itself stopped, nothing else tells where the clicks after it belong;
        // where only the recorder's connection was cut, they keep their place against the
        // reference's, as before the cut (judged below).
        if (!oyo) {
            EXPECT_GE(lejos.tempranoMs, -kToleranciaMs) << "a los " << lejos.enSegundoTemprano << " s";
        }
        if (previo) {
            const Momentos& m = grabada.momentos[i - 1];
            const auto [antes, despues] = bordes[i - 1];
            double silencioMs = 0;
            for (const Tramo& t : silencios(pista, antes + kClic, despues, kHzPistas / 500))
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
            EXPECT_GE(silencioMs, m.minimoMs() - kToleranciaMs);
            // Where only the recorder's connection was cut, the clicks of that while never reached
            // it: the reference has them, the track has silence there.
            if (oyo) {
                EXPECT_LE(std::abs(movidoMs), kToleranciaMs);
            } else {
                EXPECT_EQ(saltados, 0);
            }
        }
        previo = f;
        if (i < bordes.size()) desde = bordes[i].despues + kClic;
    }
}

void juzgarDistanciaEntreCortes(const Grabada& grabada) {
    const auto clicsMic = clics(grabada.pistas.mic, kHzPistas);
    const auto clicsSistema = clics(grabada.pistas.sistema, kHzPistas);
    ASSERT_FALSE(clicsMic.empty() || clicsSistema.empty());
    const auto final = static_cast<std::int64_t>(std::min(grabada.pistas.mic.size(), grabada.pistas.sistema.size())) - kHzPistas / 2;
    // Before the first dropout the distance is the tracks' own: the test's microphone, a remapped
    // source, holds part of its audio back by about one buffer, which no timeline can tell from
    // capture time.
    const std::int64_t primero = grabada.enPista(grabada.momentos.front().pedido) - kHzPistas / 2;
    ASSERT_GT(primero, 3 * kHzPistas);
    const double base = distanciaEn(clicsSistema, clicsMic, (2 * kHzPistas + primero) / 2);
    std::printf("[ cifras   ] antes de los cortes: sistema − micrófono %+.1f ms\n", base);
    std::int64_t desde = 2 * kHzPistas;
    for (std::size_t i = 0; i <= grabada.momentos.size(); ++i) {
        const std::int64_t hasta = i < grabada.momentos.size() ? grabada.enPista(grabada.momentos[i].pedido) - kHzPistas / 2 : final;
        const Desfase d = desfase(clicsSistema, clicsMic, desde, hasta, base);
        std::printf("[ cifras   ] distancia entre las pistas de %.1f a %.1f s: %+.1f ms, a lo sumo %.1f ms de la de antes (a los %.1f s)\n",
                    static_cast<double>(desde) / kHzPistas, static_cast<double>(hasta) / kHzPistas,
                    distanciaEn(clicsSistema, clicsMic, (desde + hasta) / 2), d.maximoMs, d.enSegundo);
        EXPECT_LE(d.maximoMs, kToleranciaMs) << "a los " << d.enSegundo << " s";
        if (i < grabada.momentos.size()) desde = grabada.enPista(grabada.momentos[i].vuelto) + kHzPistas;
    }
}

}  // namespace pruebas
