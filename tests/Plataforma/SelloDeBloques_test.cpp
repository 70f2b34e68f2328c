#include "Plataforma/Audio/SelloDeBloques.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

using plataforma::SelloDeBloques;

namespace {

constexpr int kFrecuencia = 16000;
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kS = 1'000 * kMs;
constexpr std::int64_t kOrigen = 100 * kS;
// The writer's alignment accepts this much drift without correction: the timeline must keep
// every buffer within it of the time its first frame was really captured.
constexpr std::int64_t kTolerancia = 50 * kMs;

// A record stream as the server delivers it, on a clock the test owns. The device captures
// `frames`-frame buffers on a clock `ppm` off ours; each is ready `demora` after its last frame
// plus a scheduling jitter of up to 9 ms, and arrives once ready, in order, and not before
// `retenidoHasta` says the server lets it go. Its latency report is the true age of its first
// frame, off by `errorInforme`. Times are ns after the start.
struct Flujo {
    std::size_t frames = 640;
    double ppm = 0;  // -100: the device makes 100 ppm fewer frames per second than it says
    std::int64_t demora = 8 * kMs;
    std::function<std::int64_t(std::int64_t listo)> retenidoHasta = [](std::int64_t listo) { return listo; };
    std::function<std::int64_t(std::int64_t t)> errorInforme = [](std::int64_t) { return 0; };
    // A hole the server reports: the frames from `huecoEn` for `huecoDe` never come, and the
    // server says how many.
    std::int64_t huecoEn = -1;
    std::int64_t huecoDe = 0;
    // From `atascoEn` nothing comes at all; the watchdog ends it with a new stream
    // `remontajeTras` later.
    std::int64_t atascoEn = -1;
    std::int64_t remontajeTras = 5'100 * kMs;
    std::int64_t duracion = 60 * kS;
};

// One buffer as the writer gets it: its stamp and the truth.
struct Bloque {
    std::int64_t sello;
    std::int64_t verdad;
    std::size_t frames;
};

// Feeds the stream to a timeline as the capture does: a starting stream's buffers are kept
// until the timeline has settled, and stamped then.
std::vector<Bloque> sellar(const Flujo& flujo, unsigned semilla = 7) {
    SelloDeBloques sello(kFrecuencia);
    std::mt19937 azar(semilla);
    std::vector<Bloque> bloques;
    struct Pendiente {
        std::uint64_t frame;
        std::int64_t verdad;
        std::size_t frames;
    };
    std::vector<Pendiente> pendientes;
    const double nsPorFrame = 1e9 / (kFrecuencia * (1 + flujo.ppm * 1e-6));
    std::int64_t inicio = 0;  // when the current stream's frame 0 was captured
    std::uint64_t k = 0;      // frames the device captured on the current stream
    std::int64_t anterior = 0;
    bool huecoDado = false;
    bool atascado = false;
    for (;;) {
        const auto momento = [&](std::uint64_t frame) {
            return inicio + static_cast<std::int64_t>(static_cast<double>(frame) * nsPorFrame);
        };
        std::int64_t primera = momento(k);
        if (primera > flujo.duracion) break;
        if (flujo.atascoEn >= 0 && !atascado && primera >= flujo.atascoEn) {
            atascado = true;
            sello.reiniciar();
            pendientes.clear();
            inicio = flujo.atascoEn + flujo.remontajeTras;
            k = 0;
            continue;
        }
        std::optional<std::size_t> hueco;
        if (flujo.huecoEn >= 0 && !huecoDado && primera >= flujo.huecoEn) {
            huecoDado = true;
            hueco = static_cast<std::size_t>(flujo.huecoDe * kFrecuencia / kS);
            k += *hueco;
            primera = momento(k);
        }
        const std::int64_t listo = momento(k + flujo.frames - 1) + flujo.demora + static_cast<std::int64_t>(azar() % 10) * kMs;
        const std::int64_t llegada = std::max({listo, flujo.retenidoHasta(listo), anterior});
        anterior = llegada;
        if (hueco) sello.saltar(*hueco);
        const std::uint64_t frame = sello.contados();
        sello.sellar(kOrigen + llegada, llegada - primera + flujo.errorInforme(llegada), flujo.frames);
        pendientes.push_back({frame, kOrigen + primera, flujo.frames});
        if (sello.asentado(kOrigen + llegada)) {
            for (const auto& p : pendientes) bloques.push_back({sello.hora(p.frame), p.verdad, p.frames});
            pendientes.clear();
        }
        k += flujo.frames;
    }
    return bloques;
}

// What the writer's alignment does with a series of first-frame times (origin `kOrigen`):
// the silence it inserts and the audio it trims, in ns.
struct Colocacion {
    std::int64_t relleno = 0;
    std::int64_t recorte = 0;
};

Colocacion colocar(const std::vector<Bloque>& bloques, std::int64_t Bloque::*hora) {
    const std::int64_t tol = kTolerancia * kFrecuencia / kS;
    std::int64_t colocados = 0;
    Colocacion c;
    for (const auto& b : bloques) {
        const auto n = static_cast<std::int64_t>(b.frames);
        const auto esperado = static_cast<std::int64_t>(std::llround(static_cast<double>(b.*hora - kOrigen) * kFrecuencia / 1e9));
        const std::int64_t d = esperado - colocados;
        if (d > tol) {
            c.relleno += d;
            colocados += d + n;
        } else if (d < -tol) {
            c.recorte += std::min(n, -d);
            colocados += n - std::min(n, -d);
        } else {
            colocados += n;
        }
    }
    c.relleno = c.relleno * kS / kFrecuencia;
    c.recorte = c.recorte * kS / kFrecuencia;
    return c;
}

std::int64_t errorMaximo(const std::vector<Bloque>& bloques) {
    std::int64_t peor = 0;
    for (const auto& b : bloques) peor = std::max(peor, std::abs(b.sello - b.verdad));
    return peor;
}

// Every stamp within the tolerance of the truth, and the writer inserting and trimming what it
// would with the true times, within the tolerance: silence only where frames went missing.
void juzgar(const std::vector<Bloque>& bloques) {
    ASSERT_FALSE(bloques.empty());
    EXPECT_LE(errorMaximo(bloques), kTolerancia) << errorMaximo(bloques) / kMs << " ms";
    const Colocacion conSellos = colocar(bloques, &Bloque::sello);
    const Colocacion conVerdad = colocar(bloques, &Bloque::verdad);
    EXPECT_NEAR(static_cast<double>(conSellos.relleno), static_cast<double>(conVerdad.relleno), static_cast<double>(kTolerancia))
        << "relleno " << conSellos.relleno / kMs << " ms, verdad " << conVerdad.relleno / kMs << " ms";
    EXPECT_NEAR(static_cast<double>(conSellos.recorte), static_cast<double>(conVerdad.recorte), static_cast<double>(kTolerancia))
        << "recorte " << conSellos.recorte / kMs << " ms, verdad " << conVerdad.recorte / kMs << " ms";
}

// The server lets nothing go from `desde` until `hasta`, then hands the backlog over at once.
std::function<std::int64_t(std::int64_t)> retenido(std::int64_t desde, std::int64_t hasta) {
    return [=](std::int64_t listo) { return listo >= desde && listo < hasta ? hasta : listo; };
}

// Every delivery from `desde` until `hasta` comes `tarde` later than it would.
std::function<std::int64_t(std::int64_t)> atrasado(std::int64_t desde, std::int64_t hasta, std::int64_t tarde) {
    return [=](std::int64_t listo) { return listo >= desde && listo < hasta ? listo + tarde : listo; };
}

struct Caso {
    std::string nombre;
    Flujo flujo;
};

std::vector<Caso> casos() {
    std::vector<Caso> c;
    c.push_back({"estable", Flujo{}});
    for (const std::int64_t tarde : {60 * kMs, 120 * kMs, 250 * kMs}) {
        // A starting stream's first delivery held back, the buffers behind it right after.
        Flujo f;
        f.retenidoHasta = retenido(0, tarde);
        c.push_back({"primer bloque " + std::to_string(tarde / kMs) + " ms tarde", f});
    }
    for (const std::int64_t atasco : {1 * kS, 3 * kS, 10 * kS}) {
        Flujo f;
        f.retenidoHasta = retenido(20 * kS, 20 * kS + atasco);
        c.push_back({"entrega atascada " + std::to_string(atasco / kS) + " s", f});
    }
    {
        // A busy machine: pipewire-pulse holds one stream's deliveries back by 240 ms for 20 s,
        // then catches up; its reports do not say so.
        Flujo f;
        f.retenidoHasta = atrasado(20 * kS, 40 * kS, 240 * kMs);
        c.push_back({"entregas 240 ms tarde durante 20 s", f});
    }
    {
        // Under heavy load by more than a second, for half a minute: still only late.
        Flujo f;
        f.retenidoHasta = atrasado(15 * kS, 45 * kS, 1'600 * kMs);
        c.push_back({"entregas 1.6 s tarde durante 30 s", f});
    }
    {
        // The same from some moment on, for the rest of the meeting: still nothing lost.
        Flujo f;
        f.retenidoHasta = atrasado(20 * kS, 61 * kS, 540 * kMs);
        c.push_back({"entregas 540 ms tarde hasta el final", f});
    }
    {
        // A busy PipeWire skips periods of its graph (10.7 ms each) one every 1.5 s for 10 s;
        // its reports show each skip at once and forget it over the next 3 s.
        Flujo f;
        constexpr std::int64_t periodo = 10'666'667;
        const auto salto = [](int i) { return 20 * kS + i * 1'500 * kMs; };
        f.retenidoHasta = [=](std::int64_t listo) {
            std::int64_t r = listo;
            for (int i = 0; i < 7; ++i) r += listo >= salto(i) ? periodo : 0;
            return r;
        };
        f.errorInforme = [=](std::int64_t t) {
            std::int64_t olvidado = 0;
            for (int i = 0; i < 7; ++i) olvidado += periodo * std::clamp<std::int64_t>(t - salto(i), 0, 3 * kS) / (3 * kS);
            return -olvidado;
        };
        c.push_back({"periodos saltados poco a poco", f});
    }
    {
        // pipewire-pulse's reports for a monitor: 70 ms high over the first 4 s, back over 15 s.
        Flujo f;
        f.errorInforme = [](std::int64_t t) {
            const double s = static_cast<double>(t) / kS;
            if (s < 4) return static_cast<std::int64_t>(70.0 * s / 4 * kMs);
            if (s < 19) return static_cast<std::int64_t>(70.0 * (19 - s) / 15 * kMs);
            return std::int64_t{0};
        };
        c.push_back({"informe que deriva 70 ms", f});
    }
    {
        // A PulseAudio monitor starting: reports 250 ms high for 0.3 s while the buffers come evenly.
        Flujo f;
        f.errorInforme = [](std::int64_t t) {
            return t < 300 * kMs ? 250 * kMs : std::max<std::int64_t>(0, 250 * kMs - (t - 300 * kMs));
        };
        c.push_back({"primeros informes 250 ms altos", f});
    }
    {
        Flujo f;
        f.huecoEn = 20 * kS;
        f.huecoDe = 2 * kS;
        c.push_back({"hueco informado de 2 s", f});
    }
    {
        Flujo f;
        f.atascoEn = 20 * kS;
        c.push_back({"atasco sin aviso que acaba en remontaje", f});
    }
    {
        Flujo f;
        f.frames = 3200;
        f.demora = 30 * kMs;
        c.push_back({"bloques de 200 ms", f});
    }
    for (const double ppm : {-100.0, 100.0}) {
        Flujo f;
        f.ppm = ppm;
        f.duracion = 3600 * kS;
        c.push_back({std::string("reloj del dispositivo 100 ppm ") + (ppm < 0 ? "lento" : "rápido") + " una hora", f});
    }
    return c;
}

}  // namespace

// Arrival patterns of a busy machine and of real losses: every buffer is stamped within the
// writer's tolerance of when it was captured, first buffer included, and silence goes only
// where frames went missing.
TEST(SelloDeBloques, PatronesDeLlegada) {
    for (const auto& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        juzgar(sellar(caso.flujo));
    }
}

// Both streams of a recording held back together by a busy machine: each stays with its
// truth, so the two stay together.
TEST(SelloDeBloques, DosFlujosRetenidosALaVez) {
    Flujo sistema;
    Flujo microfono;
    microfono.frames = 800;
    microfono.demora = 15 * kMs;
    for (Flujo* f : {&sistema, &microfono}) f->retenidoHasta = atrasado(10 * kS, 45 * kS, 400 * kMs);
    const auto a = sellar(sistema, 3);
    const auto b = sellar(microfono, 11);
    juzgar(a);
    juzgar(b);
    // The distance between the tracks at each moment: the difference of their errors.
    std::int64_t distancia = 0;
    std::size_t j = 0;
    for (const auto& x : a) {
        while (j + 1 < b.size() && b[j + 1].verdad <= x.verdad) ++j;
        distancia = std::max(distancia, std::abs((x.sello - x.verdad) - (b[j].sello - b[j].verdad)));
    }
    EXPECT_LE(distancia, kTolerancia) << distancia / kMs << " ms";
}

// Holes the server reported advance the timeline by their frames; a new stream starts anew.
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
