#include "Plataforma/Audio/SelloDeBloques.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

using plataforma::SelloDeBloques;

namespace {

constexpr int kFrecuencia = 16000;
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kS = 1'000 * kMs;
constexpr std::int64_t kOrigen = 100 * kS;

// A record stream as the server delivers it, on a clock the test owns: buffers of `frames`
// captured by a device whose clock runs `errorReloj` off ours, each read `retraso` after its
// last frame was captured plus a jitter, with a latency report off the truth by `errorInforme`.
struct Flujo {
    std::size_t frames = 800;
    double errorReloj = 0;  // 0.003: the device makes 0.3 % more frames per second than it says
    std::function<std::int64_t(std::int64_t t)> retraso = [](std::int64_t) { return 8 * kMs; };
    std::function<std::int64_t(std::int64_t t)> errorInforme = [](std::int64_t) { return 0; };
    // Frames never captured: from `huecoEn` (ns after the start) for `huecoDe`.
    std::int64_t huecoEn = -1;
    std::int64_t huecoDe = 0;
};

// What the writer's alignment would do with the stamps (tolerance 50 ms, never corrected
// within it), and how far the stamps were from the truth.
struct Resultado {
    std::int64_t rellenoNs = 0;  // silence inserted after the first buffer
    std::int64_t recorteNs = 0;  // audio dropped
    int empalmes = 0;
    std::int64_t errorMaximoNs = 0;  // |stamp - true first-frame time|, after the first second
};

Resultado simular(const Flujo& flujo, std::int64_t duracion = 60 * kS) {
    SelloDeBloques sello(kFrecuencia);
    std::srand(7);
    Resultado r;
    const double tol = 0.05 * kFrecuencia;
    std::int64_t colocados = 0;
    bool primero = true;
    std::uint64_t capturados = 0;
    const double nsPorFrame = 1e9 / (kFrecuencia * (1 + flujo.errorReloj));
    for (;;) {
        auto captura = [&](std::uint64_t frame) {
            auto t = static_cast<std::int64_t>(static_cast<double>(frame) * nsPorFrame);
            if (flujo.huecoEn >= 0 && t >= flujo.huecoEn) t += flujo.huecoDe;
            return kOrigen + t;
        };
        const std::int64_t primera = captura(capturados);
        if (primera - kOrigen > duracion) break;
        const std::int64_t ultima = captura(capturados + flujo.frames - 1);
        const std::int64_t jitter = static_cast<std::int64_t>(std::rand() % 10) * kMs;
        const std::int64_t llegada = ultima + flujo.retraso(ultima - kOrigen) + jitter;
        const std::int64_t latencia = llegada - primera + flujo.errorInforme(llegada - kOrigen);
        const std::int64_t hora = sello.sellar(llegada, latencia, flujo.frames);
        capturados += flujo.frames;

        const auto esperado = static_cast<std::int64_t>(std::llround(static_cast<double>(hora - kOrigen) * kFrecuencia / 1e9));
        if (primero) {
            colocados = esperado + static_cast<std::int64_t>(flujo.frames);
            primero = false;
        } else {
            const std::int64_t d = esperado - colocados;
            const auto n = static_cast<std::int64_t>(flujo.frames);
            if (d > tol) {
                r.rellenoNs += d * kS / kFrecuencia;
                ++r.empalmes;
                colocados += d + n;
            } else if (d < -tol) {
                const std::int64_t recorte = std::min(n, -d);
                r.recorteNs += recorte * kS / kFrecuencia;
                ++r.empalmes;
                colocados += n - recorte;
            } else {
                colocados += n;
            }
        }
        if (llegada - kOrigen > kS) r.errorMaximoNs = std::max(r.errorMaximoNs, std::abs(hora - primera));
    }
    return r;
}

struct Caso {
    const char* nombre;
    Flujo flujo;
    int empalmesMaximos;
    std::int64_t rellenoNs;      // about (within 60 ms: the drift still inside the tolerance)
    std::int64_t recorteNs;      // about, likewise
    std::int64_t errorMaximoNs;  // at most
};

// The latency report of pipewire-pulse for a monitor: from 40 ms up to 110 ms over the first
// 4 s, back over the next 15 s, while the frames flow evenly.
std::int64_t informeQueDeriva(std::int64_t t) {
    const double s = static_cast<double>(t) / kS;
    if (s < 4) return static_cast<std::int64_t>(70.0 * s / 4 * kMs);
    if (s < 19) return static_cast<std::int64_t>(70.0 * (19 - s) / 15 * kMs);
    return 0;
}

}  // namespace

// Steady streams are stamped without a single splice whatever the latency reports do; a stall
// in delivery is no gap, nor is a delivery held back by a steady or a growing amount for however
// long; frames that never existed are, at once and once; a device clock off ours is followed so
// that the track keeps to the wall clock.
TEST(SelloDeBloques, Casos) {
    std::vector<Caso> casos;
    casos.push_back({"latencia estable", Flujo{}, 0, 0, 0, 12 * kMs});
    {
        Flujo f;
        f.errorInforme = informeQueDeriva;
        casos.push_back({"informe que deriva 70 ms", f, 0, 0, 0, 25 * kMs});
    }
    {
        Flujo f;
        // Arrivals that do not move say the stream did not: the reports are followed slowly.
        f.errorInforme = [](std::int64_t t) { return t > 20 * kS ? 300 * kMs : 0; };
        casos.push_back({"informe que salta 300 ms", f, 3, 0, 150 * kMs, 200 * kMs});
    }
    {
        // A stream starting hands over its first buffer with the second, 60 ms late; its report
        // says so. The line falls to the next arrivals and the times stay where the first took
        // them: the track keeps its audio, placed that much late.
        Flujo f;
        f.retraso = [](std::int64_t t) { return t < 50 * kMs ? 68 * kMs : 8 * kMs; };
        casos.push_back({"primer bloque tardío", f, 0, 0, 0, 75 * kMs});
    }
    {
        // A PulseAudio monitor starting: its reports run 250 ms high for 0.3 s, then fall back,
        // while the buffers come evenly. Nothing moves.
        Flujo f;
        f.errorInforme = [](std::int64_t t) {
            return t < 300 * kMs ? 250 * kMs : std::max<std::int64_t>(0, 250 * kMs - (t - 300 * kMs));
        };
        casos.push_back({"primeros informes 250 ms altos", f, 0, 0, 0, 12 * kMs});
    }
    {
        // The server holds everything back for a second, then hands over the backlog at once.
        Flujo f;
        f.retraso = [](std::int64_t t) {
            const std::int64_t atasco = 20 * kS;
            return t >= atasco - kS && t < atasco ? atasco - t : 8 * kMs;
        };
        casos.push_back({"entrega atascada 1 s", f, 0, 0, 0, 1'010 * kMs});
    }
    {
        // pipewire-pulse holds its delivery back by whole periods of its graph: here every
        // buffer comes three periods of 1024 frames (64 ms) later for 2 s, then on time again.
        // No frame was lost: the track gets no silence, and loses no audio when the delay ends.
        Flujo f;
        f.retraso = [](std::int64_t t) { return t >= 20 * kS && t < 22 * kS ? 8 * kMs + 3 * 21'333'333 : 8 * kMs; };
        casos.push_back({"entrega retrasada tres periodos 2 s", f, 0, 0, 0, 60 * kMs});
    }
    {
        // On a busy machine the same holds for many seconds: the delivery is still only late.
        Flujo f;
        f.retraso = [](std::int64_t t) { return t >= 20 * kS && t < 40 * kS ? 8 * kMs + 3 * 21'333'333 : 8 * kMs; };
        casos.push_back({"entrega retrasada tres periodos 20 s", f, 0, 0, 0, 25 * kMs});
    }
    {
        // A server falling further behind for seconds on a busy machine, its reports saying so,
        // then holding that delay: nothing is missing.
        Flujo f;
        f.retraso = [](std::int64_t t) {
            if (t < 20 * kS || t >= 40 * kS) return 8 * kMs;
            return 8 * kMs + std::min<std::int64_t>(t - 20 * kS, 6 * kS) / 40;
        };
        casos.push_back({"entrega cada vez más retrasada 6 s", f, 0, 0, 0, 50 * kMs});
    }
    {
        // A busy PipeWire skips periods of its graph (10.7 ms each) for every stream at once:
        // here one every 1.5 s for 10 s. Its reports show each skip at once and forget it over
        // the next 3 s. The other track skips them alike, so silence put into this one would
        // set the two apart.
        Flujo f;
        constexpr std::int64_t periodo = 10'666'667;
        const auto salto = [](int k) { return 20 * kS + k * 1'500 * kMs; };
        f.retraso = [=](std::int64_t t) {
            std::int64_t r = 8 * kMs;
            for (int k = 0; k < 7; ++k) r += t >= salto(k) ? periodo : 0;
            return r;
        };
        f.errorInforme = [=](std::int64_t t) {
            std::int64_t olvidado = 0;
            for (int k = 0; k < 7; ++k)
                olvidado += periodo * std::clamp<std::int64_t>(t - salto(k), 0, 3 * kS) / (3 * kS);
            return -olvidado;
        };
        casos.push_back({"periodos saltados poco a poco", f, 0, 0, 0, 95 * kMs});
    }
    {
        Flujo f;
        f.huecoEn = 20 * kS;
        f.huecoDe = 2 * kS;
        casos.push_back({"hueco real de 2 s", f, 1, 2 * kS, 0, 2'010 * kMs});
    }
    {
        Flujo f;
        f.frames = 3200;
        f.retraso = [](std::int64_t) { return 30 * kMs; };
        casos.push_back({"bloques de 200 ms", f, 0, 0, 0, 45 * kMs});
    }
    {
        // Within the line's allowed rise: followed without a step.
        Flujo f;
        f.errorReloj = -0.001;
        casos.push_back({"reloj del dispositivo 0.1 % lento", f, 1, 60 * kMs, 0, 25 * kMs});
    }
    {
        // Fifty times a poor crystal's error: it falls behind until it looks like a stall, and
        // is then caught up at once.
        Flujo f;
        f.errorReloj = -0.005;
        casos.push_back({"reloj del dispositivo 0.5 % lento", f, 2, 300 * kMs, 0, 300 * kMs});
    }
    {
        Flujo f;
        f.errorReloj = 0.005;
        casos.push_back({"reloj del dispositivo 0.5 % rápido", f, 6, 0, 300 * kMs, 25 * kMs});
    }
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Resultado r = simular(caso.flujo);
        EXPECT_LE(r.empalmes, caso.empalmesMaximos);
        EXPECT_NEAR(static_cast<double>(r.rellenoNs), static_cast<double>(caso.rellenoNs), 60.0 * kMs);
        EXPECT_NEAR(static_cast<double>(r.recorteNs), static_cast<double>(caso.recorteNs), 60.0 * kMs);
        EXPECT_LE(r.errorMaximoNs, caso.errorMaximoNs) << r.errorMaximoNs / kMs << " ms";
    }
}

// Holes the server reported advance the line by their frames; a new stream starts a new line.
TEST(SelloDeBloques, HuecosYReinicio) {
    SelloDeBloques sello(kFrecuencia);
    const std::int64_t primero = sello.sellar(kOrigen + 50 * kMs, std::nullopt, 800);
    EXPECT_EQ(primero, kOrigen);
    sello.saltar(16000);
    // Read on time after the hole: a second and 50 ms after the first buffer.
    EXPECT_EQ(sello.sellar(kOrigen + 1'100 * kMs, std::nullopt, 800), kOrigen + 1'050 * kMs);
    sello.reiniciar();
    EXPECT_EQ(sello.sellar(kOrigen + 5 * kS, std::nullopt, 800), kOrigen + 5 * kS - 50 * kMs);
}
