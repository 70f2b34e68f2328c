#pragma once

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SenalesSincronas.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

// What the capture tests judge a recorded track of SenalesSincronas by: the spacing of its
// clicks, the distance between two tracks' clicks, and stretches of digital silence.
namespace pruebas {

inline constexpr int kHzPistas = 16000;

// The aligner's tolerance on each track, in milliseconds.
inline constexpr double kToleranciaMs = 50;

// Where the system track's clicks lie against the microphone's, within the stretch given. Both
// hear every click at the same instant, and each track keeps within the aligner's tolerance of
// when its audio was captured, first buffer included: the two lie within that tolerance of each
// other, by a fixed amount while the audio flows.
struct Desfase {
    double maximoMs = 0;      // the largest distance from a system click to the nearest mic click
    double enSegundo = 0;     // where that click lies in the system track
    double dispersionMs = 0;  // how far that signed distance moves over the stretch
};
// `corrimientoMs`: the distance the sources themselves put between the tracks before this
// stretch (as their plain recordings show), taken off each click's.
inline Desfase desfase(const std::vector<std::int64_t>& sistema, const std::vector<std::int64_t>& mic,
                       std::int64_t desde = 0, std::int64_t hasta = std::numeric_limits<std::int64_t>::max(),
                       double corrimientoMs = 0) {
    Desfase d;
    double menor = std::numeric_limits<double>::max();
    double mayor = std::numeric_limits<double>::lowest();
    if (mic.empty()) return d;
    for (const std::int64_t c : sistema) {
        // Past the microphone's last click by more than half a period, the nearest click is the
        // one a second back: the tracks' ends are judged by their lengths, not here.
        if (c < desde || c >= hasta || c > mic.back() + kHzPistas / 2) continue;
        std::int64_t mejor = std::numeric_limits<std::int64_t>::max();
        for (const std::int64_t m : mic)
            if (std::abs(c - m) < std::abs(mejor)) mejor = c - m;
        const double ms = static_cast<double>(mejor) * 1000 / kHzPistas - corrimientoMs;
        if (std::abs(ms) > d.maximoMs) {
            d.maximoMs = std::abs(ms);
            d.enSegundo = static_cast<double>(c) / kHzPistas;
        }
        menor = std::min(menor, ms);
        mayor = std::max(mayor, ms);
    }
    if (mayor >= menor) d.dispersionMs = mayor - menor;
    return d;
}

// A stretch of a track, in frames.
struct Tramo {
    std::int64_t desde;
    std::int64_t hasta;
};

// The runs of digital silence (as the decoder gives it back: every sample far below the tone's
// level) in frames `desde` … `hasta` of a track of SenalesSincronas, `minimo` frames or longer,
// each from its first frame to the frame after its last. The signal never falls silent for more
// than a few samples, so a longer run is silence written into the track.
inline std::vector<Tramo> silencios(const std::vector<float>& muestras, std::int64_t desde = 0,
                                    std::int64_t hasta = std::numeric_limits<std::int64_t>::max(), std::int64_t minimo = 1) {
    const float umbral = SenalesSincronas::amplitudTono / 20;
    const std::int64_t fin = std::min<std::int64_t>(hasta, static_cast<std::int64_t>(muestras.size()));
    std::vector<Tramo> tramos;
    std::int64_t inicio = std::max<std::int64_t>(desde, 0);
    for (std::int64_t i = inicio; i <= fin; ++i) {
        if (i < fin && std::abs(muestras[static_cast<std::size_t>(i)]) < umbral) continue;
        if (i - inicio >= minimo) tramos.push_back({inicio, i});
        inicio = i + 1;
    }
    return tramos;
}

// The longest of those runs.
inline Tramo silencioMayor(const std::vector<float>& muestras, std::int64_t desde = 0,
                           std::int64_t hasta = std::numeric_limits<std::int64_t>::max()) {
    Tramo mayor{0, 0};
    for (const Tramo& t : silencios(muestras, desde, hasta))
        if (t.hasta - t.desde > mayor.hasta - mayor.desde) mayor = t;
    return mayor;
}

// The first frame of a track that is not digital silence: before it, its stream had not begun
// to deliver.
inline std::int64_t primerSonido(const std::vector<float>& muestras) {
    const std::vector<Tramo> tramos = silencios(muestras);
    return !tramos.empty() && tramos.front().desde == 0 ? tramos.front().hasta : 0;
}

// Its length in milliseconds.
inline double silencioMayorMs(const std::vector<float>& muestras, std::int64_t desde = 0,
                              std::int64_t hasta = std::numeric_limits<std::int64_t>::max()) {
    const Tramo mayor = silencioMayor(muestras, desde, hasta);
    return static_cast<double>(mayor.hasta - mayor.desde) * 1000 / kHzPistas;
}

// A click of a track that moved against where the reference has it.
struct Movido {
    std::int64_t clic;  // in the track
    double ms;          // later in the track when positive
};

// A track judged against a plain recording of the same sound taken at the same time (parec): a
// player or the server that skips or falls silent does so in both, so only what the recorder
// itself inserted or dropped counts. Where the reference itself lost audio (its clicks closer
// than the seconds between them), the track there is judged by the signal's schedule instead.
// Nothing else excuses a move.
struct FrenteAReferencia {
    int empalmes = 0;
    double desvioMaximoMs = 0;  // how far one click's distance to its reference click moved from the previous one's
    double silencioMs = 0;      // the most a silence in the track outlasts the reference's silence there
    int clics = 0;              // clicks of the track matched in the reference
    int perdidos = 0;           // clicks of the reference, between the first and the last the track matched, that it lacks
    std::int64_t desfase = 0;   // frames from a moment in the reference to the same moment in the track
    std::vector<Movido> movidos;  // the track's clicks that moved against the reference
};
// `cercaDe`: where the stretch is expected to lie against the reference (frames, as `desfase`),
// when it may lie further than the marks can tell apart.
inline FrenteAReferencia frenteAReferencia(const std::vector<float>& pista, const std::vector<float>& referencia,
                                           std::int64_t desde, std::int64_t hasta, std::int64_t cercaDe = 0) {
    FrenteAReferencia f;
    std::vector<std::int64_t> propios;
    for (const std::int64_t c : clics(pista, kHzPistas))
        if (c >= desde && c <= hasta) propios.push_back(c);
    const auto ajenos = clics(referencia, kHzPistas);
    if (propios.empty() || ajenos.empty()) return f;
    const auto cercano = [&](std::int64_t x) {
        return *std::min_element(ajenos.begin(), ajenos.end(),
                                 [x](std::int64_t a, std::int64_t b) { return std::abs(a - x) < std::abs(b - x); });
    };
    std::vector<std::optional<int>> marcasPropias;
    for (const std::int64_t c : propios) marcasPropias.push_back(marcaDeClic(pista, kHzPistas, c));
    std::vector<std::optional<int>> marcasAjenas;
    for (const std::int64_t r : ajenos) marcasAjenas.push_back(marcaDeClic(referencia, kHzPistas, r));
    const auto marcaAjena = [&](std::int64_t r) {
        return marcasAjenas[static_cast<std::size_t>(std::find(ajenos.begin(), ajenos.end(), r) - ajenos.begin())];
    };
    // The two recordings began at different times: the offset that pairs most clicks of the same
    // second (their marks agree; the clicks alone would pair as well a second or more off). The
    // marks repeat every few seconds, and a short stretch pairs as well that far off: of those,
    // the nearest, as the recordings began within a few seconds of each other (or to `cercaDe`).
    int mejor = -1;
    for (const std::int64_t r : ajenos) {
        const std::int64_t k = propios.front() - r;
        int pares = 0;
        for (std::size_t i = 0; i < propios.size(); ++i) {
            const std::int64_t suyo = cercano(propios[i] - k);
            if (std::abs(propios[i] - k - suyo) > kHzPistas / 100) continue;
            const std::optional<int> otra = marcaAjena(suyo);
            if (!marcasPropias[i] || !otra || *marcasPropias[i] == *otra) ++pares;
        }
        if (pares > mejor || (pares == mejor && std::abs(k - cercaDe) < std::abs(f.desfase - cercaDe))) {
            mejor = pares;
            f.desfase = k;
        }
    }
    const std::int64_t desfase = f.desfase;
    f.clics = mejor;
    // The reference's click that a click of the track is: of the same second (their marks agree)
    // when its mark can be read, the nearest by place otherwise. By place alone, a whole second
    // dropped would pair every later click with the one before it.
    const auto pareja = [&](std::size_t i) {
        const std::int64_t x = propios[i] - desfase;
        std::int64_t mejorPareja = cercano(x);
        if (!marcasPropias[i]) return mejorPareja;
        std::optional<std::int64_t> mismoSegundo;
        for (std::size_t j = 0; j < ajenos.size(); ++j) {
            if (marcasAjenas[j] != marcasPropias[i] || std::abs(ajenos[j] - x) > SenalesSincronas::marcas * kHzPistas / 2) continue;
            if (!mismoSegundo || std::abs(ajenos[j] - x) < std::abs(*mismoSegundo - x)) mismoSegundo = ajenos[j];
        }
        return mismoSegundo.value_or(mejorPareja);
    };
    std::int64_t previo = 0;
    std::vector<std::int64_t> pareados;
    // Where the reference itself lost audio between two clicks: the stretch of the track between
    // them, and how much it lost.
    struct PerdidaDeLaReferencia {
        Tramo enLaPista;
        std::int64_t frames;
    };
    std::vector<PerdidaDeLaReferencia> perdidasDeLaReferencia;
    for (std::size_t i = 0; i < propios.size(); ++i) {
        pareados.push_back(pareja(i));
        const std::int64_t delta = propios[i] - desfase - cercano(propios[i] - desfase);
        if (i > 0) {
            const double ms = static_cast<double>(std::abs(delta - previo)) * 1000 / kHzPistas;
            // The signal's clicks lie whole seconds apart: what the reference itself lost there
            // shows in its own clicks' spacing. There the reference is no measure of the track,
            // the signal's schedule is: the track's clicks as far apart as the seconds between them.
            const std::int64_t suyo = pareados[i] - pareados[i - 1];
            const std::int64_t segundos = (suyo + kHzPistas / 2) / kHzPistas;
            const std::int64_t perdido = segundos * kHzPistas - suyo;
            const double fueraDeHorarioMs =
                static_cast<double>(propios[i] - propios[i - 1] - segundos * kHzPistas) * 1000 / kHzPistas;
            if (std::abs(perdido) > kHzPistas / 1000) {
                perdidasDeLaReferencia.push_back({{propios[i - 1], propios[i]}, std::abs(perdido)});
                if (ms > 1 && std::abs(fueraDeHorarioMs) <= 1) {
                    std::printf("[ horario  ] en %.2f s: la referencia perdió %.1f ms ahí; la pista, en el horario de la señal "
                                "(%+.2f ms)\n",
                                static_cast<double>(propios[i]) / kHzPistas, static_cast<double>(perdido) * 1000 / kHzPistas,
                                fueraDeHorarioMs);
                    previo = delta;
                    continue;
                }
            }
            f.desvioMaximoMs = std::max(f.desvioMaximoMs, ms);
            if (ms > 1) {
                ++f.empalmes;
                f.movidos.push_back({propios[i], static_cast<double>(delta - previo) * 1000 / kHzPistas});
                std::printf("[ empalme  ] en %.2f s: %+.1f ms frente a la referencia, que perdió %.1f ms ahí; %+.1f ms del horario\n",
                            static_cast<double>(propios[i]) / kHzPistas, static_cast<double>(delta - previo) * 1000 / kHzPistas,
                            static_cast<double>(perdido) * 1000 / kHzPistas, fueraDeHorarioMs);
            }
        }
        previo = delta;
    }
    const auto [primero, ultimo] = std::minmax_element(pareados.begin(), pareados.end());
    const auto enLaReferencia = std::count_if(ajenos.begin(), ajenos.end(), [&](std::int64_t r) { return r >= *primero && r <= *ultimo; });
    std::sort(pareados.begin(), pareados.end());
    f.perdidos = static_cast<int>(enLaReferencia - (std::unique(pareados.begin(), pareados.end()) - pareados.begin()));
    // Silence in the track beyond what the reference has there (a sink that fell silent does so
    // in both; the resamplers blur its edges by a sample or two). Looked for within half a
    // second either way, more than any splice would move it.
    const float umbral = SenalesSincronas::amplitudTono / 20;
    const auto silenciosa = [&](std::int64_t j) {
        return j < 0 || j >= static_cast<std::int64_t>(referencia.size()) || std::abs(referencia[static_cast<std::size_t>(j)]) < umbral;
    };
    std::int64_t inicio = -1;
    const std::int64_t fin = std::min<std::int64_t>(hasta, static_cast<std::int64_t>(pista.size()));
    for (std::int64_t i = std::max<std::int64_t>(desde, 0); i <= fin; ++i) {
        if (i < fin && std::abs(pista[static_cast<std::size_t>(i)]) < umbral) {
            if (inicio < 0) inicio = i;
            continue;
        }
        if (inicio >= 0 && i - inicio >= kHzPistas / 500) {
            // The reference's own silence, if any, around where this run lies in it.
            std::int64_t suyo = 0;
            for (std::int64_t j = inicio - desfase - kHzPistas / 2; j < i - desfase + kHzPistas / 2; ++j) {
                std::int64_t n = 0;
                while (j + n < i - desfase + kHzPistas / 2 && silenciosa(j + n)) ++n;
                suyo = std::max(suyo, n);
                j += n;
            }
            // Where the reference lost audio, the server handed a hole over in its place, which
            // the track fills with silence: that much silence is the server's.
            for (const PerdidaDeLaReferencia& p : perdidasDeLaReferencia)
                if (inicio >= p.enLaPista.desde && i <= p.enLaPista.hasta) suyo = std::max(suyo, p.frames);
            f.silencioMs = std::max(f.silencioMs, static_cast<double>(i - inicio - suyo) * 1000 / kHzPistas);
        }
        inicio = -1;
    }
    return f;
}

// A place (a frame of the tracks) where the distance between them may move, and by how much the
// sources moved it there, as their plain recordings show.
struct Corte {
    std::int64_t donde;
    double corrimientoMs = 0;
};

// The distance between the tracks over `tramo`, taken apart at `cortes`, less what the sources
// moved it by: the largest distance and the largest variation within one piece.
inline Desfase desfasePorPiezas(const std::vector<std::int64_t>& sistema, const std::vector<std::int64_t>& mic,
                                const Tramo& tramo, std::vector<Corte> cortes) {
    std::sort(cortes.begin(), cortes.end(), [](const Corte& a, const Corte& b) { return a.donde < b.donde; });
    Desfase peor;
    std::int64_t desde = tramo.desde;
    double corrimiento = 0;
    for (std::size_t i = 0; i <= cortes.size(); ++i) {
        const std::int64_t hasta = i < cortes.size() ? std::clamp(cortes[i].donde, desde, tramo.hasta) : tramo.hasta;
        const Desfase d = desfase(sistema, mic, desde, hasta, corrimiento);
        if (d.maximoMs > peor.maximoMs) {
            peor.maximoMs = d.maximoMs;
            peor.enSegundo = d.enSegundo;
        }
        peor.dispersionMs = std::max(peor.dispersionMs, d.dispersionMs);
        if (i < cortes.size()) corrimiento += cortes[i].corrimientoMs;
        desde = hasta;
    }
    return peor;
}

// Where the microphone's source moved its clicks against the sink it hears (`fuente`: its plain
// recording judged against the sink's), as places to take the distance apart at, in the frames
// of the microphone's track (`mic`: the track judged against that plain recording). A moved
// click is the first after the hole, so the piece after it starts half a second before, with
// that second's system click; a microphone click moved later narrows the distance.
inline std::vector<Corte> cortesDeLaFuente(const FrenteAReferencia& fuente, const FrenteAReferencia& mic) {
    std::vector<Corte> cortes;
    for (const Movido& m : fuente.movidos) cortes.push_back({m.clic + mic.desfase - kHzPistas / 2, -m.ms});
    return cortes;
}

// Silence written into a track that its source's plain recording lacks, this long or longer,
// fails: the recorder inserts silence only past its tolerance, the encoder blurs a click by a
// millisecond or two.
inline constexpr double kSilencioPropioMs = 2.0;

// One track over `tramo` against the plain recording of its source: no click moved, no silence
// of its own, and the clicks all there.
inline FrenteAReferencia juzgarPista(const char* nombre, const std::vector<float>& muestras, const std::vector<float>& referencia,
                                     const Tramo& tramo, std::int64_t cercaDe = 0) {
    SCOPED_TRACE(nombre);
    const FrenteAReferencia f = frenteAReferencia(muestras, referencia, tramo.desde, tramo.hasta, cercaDe);
    EXPECT_EQ(f.empalmes, 0);
    EXPECT_LE(f.desvioMaximoMs, 1.0);
    EXPECT_LT(f.silencioMs, kSilencioPropioMs);
    EXPECT_GE(f.clics, (tramo.hasta - tramo.desde) / kHzPistas - 2);
    EXPECT_EQ(f.perdidos, 0);
    std::printf("[ cifras   ] %s %.1f–%.1f s: %d clics, %d perdidos, silencio propio máximo %.1f ms, desvío máximo entre clics "
                "%.2f ms\n",
                nombre, static_cast<double>(tramo.desde) / kHzPistas, static_cast<double>(tramo.hasta) / kHzPistas, f.clics,
                f.perdidos, f.silencioMs, f.desvioMaximoMs);
    return f;
}

// The distance between the tracks over `tramo`, less what the microphone's source moved it by:
// within the aligner's tolerance, and steady.
inline Desfase juzgarDistancia(const std::vector<std::int64_t>& clicsSistema, const std::vector<std::int64_t>& clicsMic,
                               const std::vector<Corte>& cortes, const Tramo& tramo) {
    const Desfase d = desfasePorPiezas(clicsSistema, clicsMic, tramo, cortes);
    EXPECT_LE(d.maximoMs, kToleranciaMs) << "a los " << d.enSegundo << " s";
    EXPECT_LE(d.dispersionMs, 5);
    return d;
}

// A microphone that hears what a sink plays, as a laptop's does its speakers, made the default
// input until the test ends. Both tracks then hear every click at the same instant on any
// server: two sinks do not start a signal together on PulseAudio, each renders on its own timer
// and latency (their monitors heard the same clicks, uncorked together, 330 ms apart).
class MicrofonoQueOye {
public:
    static constexpr const char* fuente = "espejo";

    explicit MicrofonoQueOye(const QString& sumidero)
        : modulo_(pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                         QStringLiteral("master=") + sumidero + QStringLiteral(".monitor"),
                         QStringLiteral("source_name=") + QLatin1String(fuente)})) {
        pactl({QStringLiteral("set-default-source"), QLatin1String(fuente)});
        esperarQue([] { return pactl({QStringLiteral("get-default-source")}) == QLatin1String(fuente); });
    }
    ~MicrofonoQueOye() {
        pactl({QStringLiteral("set-default-source"), QStringLiteral("microvirtual")});
        pactl({QStringLiteral("unload-module"), modulo_});
    }
    MicrofonoQueOye(const MicrofonoQueOye&) = delete;
    MicrofonoQueOye& operator=(const MicrofonoQueOye&) = delete;

private:
    QString modulo_;
};

// A second sink, "auriculares", for the length of a test; the default output goes back to the
// speakers and the sink away whatever happens, for the tests that follow.
class Auriculares {
public:
    Auriculares()
        : modulo_(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                         QStringLiteral("sink_name=auriculares")})
                      .trimmed()) {}
    ~Auriculares() {
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("altavoz")});
        pactl({QStringLiteral("unload-module"), modulo_});
    }
    Auriculares(const Auriculares&) = delete;
    Auriculares& operator=(const Auriculares&) = delete;

private:
    QString modulo_;
};

inline void esperarSegundos(double segundos) {
    QElapsedTimer reloj;
    reloj.start();
    esperarQue([&] { return reloj.elapsed() >= static_cast<qint64>(segundos * 1000); },
               std::chrono::milliseconds(static_cast<qint64>(segundos * 1000) + 5000));
}

}  // namespace pruebas
