#include "tests/CorroCapture/pulso/ClicsEnPistas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

// How the capture tests tell a click the sound server moved from one the recorder moved, on
// click positions made up here: a wrong verdict would pass a recorder that splices its tracks,
// or fail it for the server's doing.
namespace {

using pruebas::kHzPistas;

constexpr std::int64_t kFramesPorMs = kHzPistas / 1000;

// A click a second from 1 s on, `n` of them, those from `desde` on moved by `corrimiento` frames.
std::vector<std::int64_t> clicsCon(int n, std::int64_t base, int desde = 0, std::int64_t corrimiento = 0) {
    std::vector<std::int64_t> clics;
    for (int i = 0; i < n; ++i) clics.push_back(base + std::int64_t{i + 1} * kHzPistas + (i >= desde ? corrimiento : 0));
    return clics;
}

TEST(ClicsEnPistas, UnClicMovidoEsDelServidorSoloPorPeriodosEnteros) {
    struct Caso {
        const char* que;
        std::int64_t frames;
        bool delServidor;
        bool delGrabador;
    };
    const Caso casos[] = {
        {"the blur encoding gives an onset", 2 * kFramesPorMs, false, false},
        {"a period repeated", 341, true, false},
        {"a period dropped", -341, true, false},
        {"two periods dropped", -683, true, false},
        {"one of the recorder's 40-ms buffers", 40 * kFramesPorMs, false, true},
        {"silence beyond the tolerance", 62 * kFramesPorMs, false, true},
        {"three periods", 1024, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto clics = clicsCon(20, 0, 10, c.frames);
        const pruebas::Empalmes e = pruebas::empalmes(clics);
        EXPECT_EQ(e.cuantos, c.delGrabador ? 1 : 0);
        ASSERT_EQ(e.delServidor.size(), c.delServidor ? 1u : 0u);
        if (c.delServidor) {
            EXPECT_EQ(e.delServidor.front().clic, clics[10]);
            EXPECT_NEAR(e.delServidor.front().ms, static_cast<double>(c.frames) / kFramesPorMs, 0.1);
        }
    }
}

// The system track 50 ms behind the microphone's; the server then moves a system click a period
// later and, further on, a microphone click a period later. Taken off, the distance stays at
// 50 ms; a move of the recorder's is not taken off.
TEST(ClicsEnPistas, LaDistanciaEntrePistasDescuentaLoQueMovioElServidor) {
    const std::int64_t distancia = 50 * kFramesPorMs;
    const auto mic = clicsCon(40, 0, 25, 341);
    const auto sistema = clicsCon(40, distancia, 15, 341);
    const pruebas::Empalmes enMic = pruebas::empalmes(mic);
    const pruebas::Empalmes enSistema = pruebas::empalmes(sistema);
    const pruebas::Tramo todo{0, std::numeric_limits<std::int64_t>::max()};

    const pruebas::Desfase d = pruebas::desfasePorPiezas(sistema, mic, todo, pruebas::cortesDelServidor(enMic, enSistema));
    EXPECT_NEAR(d.maximoMs, 50, 0.1);
    EXPECT_NEAR(d.dispersionMs, 0, 0.1);

    // Uncut, the same tracks' distance moves by the period and back.
    EXPECT_NEAR(pruebas::desfasePorPiezas(sistema, mic, todo, {}).dispersionMs, 21.3, 0.1);

    // The recorder's own move of 62 ms in the system track stays in the distance.
    const auto movidoPorElGrabador = clicsCon(40, distancia, 15, 62 * kFramesPorMs);
    const pruebas::Empalmes suyo = pruebas::empalmes(movidoPorElGrabador);
    EXPECT_EQ(suyo.cuantos, 1);
    const pruebas::Desfase conSuyo =
        pruebas::desfasePorPiezas(movidoPorElGrabador, clicsCon(40, 0), todo, pruebas::cortesDelServidor({}, suyo));
    EXPECT_NEAR(conSuyo.maximoMs, 112, 0.1);
    EXPECT_NEAR(conSuyo.dispersionMs, 62, 0.1);
}

}  // namespace
