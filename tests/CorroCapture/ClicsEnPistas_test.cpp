#include "tests/CorroCapture/pulso/ClicsEnPistas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// How the capture tests judge a track against a plain recording of its source, on recordings
// of the known signal made up here: a wrong verdict would pass a recorder that splices its
// tracks, or fail it for what the source itself did.
namespace {

using pruebas::kHzPistas;

constexpr std::int64_t kFramesPorMs = kHzPistas / 1000;
// The server's graph period at 48 kHz, as PipeWire drops or repeats it.
constexpr std::int64_t kPeriodo = 341;

// `segundos` of the signal as a source delivers it at 16 kHz, from signal frame `desde` on.
std::vector<float> senal(int segundos, std::int64_t desde) {
    std::vector<float> s(static_cast<std::size_t>(segundos) * kHzPistas);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = pruebas::SenalesSincronas::muestra(static_cast<std::uint64_t>(desde + static_cast<std::int64_t>(i)) * 3);
    return s;
}

// From frame `en` on, `frames` frames dropped (negative) or zeros inserted (positive).
std::vector<float> conEmpalme(std::vector<float> s, std::int64_t en, std::int64_t frames) {
    const auto donde = s.begin() + en;
    if (frames < 0) s.erase(donde, donde - frames);
    else s.insert(donde, static_cast<std::size_t>(frames), 0.0f);
    return s;
}

// `frames` frames from `en` on made zeros (a source that fell silent there).
std::vector<float> conSilencio(std::vector<float> s, std::int64_t en, std::int64_t frames) {
    std::fill(s.begin() + en, s.begin() + en + frames, 0.0f);
    return s;
}

TEST(ClicsEnPistas, SoloLaReferenciaExcusaUnMovimiento) {
    const auto fuente = senal(30, 0);
    // The plain recording began 1.3 s before the track did.
    const auto referencia = senal(32, -21'000);
    const std::int64_t en = 20 * kHzPistas + 8'000;
    struct Caso {
        const char* que;
        std::vector<float> pista;
        std::vector<float> referencia;
        int empalmes;
        bool silencioPropio;
        int perdidos = 0;
    };
    const Caso casos[] = {
        {"the same audio", fuente, referencia, 0, false},
        {"a period the source dropped, in both", conEmpalme(fuente, en, -kPeriodo),
         conEmpalme(referencia, en + 21'000, -kPeriodo), 0, false},
        {"a period dropped in the track only", conEmpalme(fuente, en, -kPeriodo), referencia, 1, false},
        {"a period of silence in the track only", conEmpalme(fuente, en, kPeriodo), referencia, 1, true},
        {"one of the recorder's 40-ms buffers trimmed", conEmpalme(fuente, en, -40 * kFramesPorMs), referencia, 1, false},
        {"41 ms of silence inserted", conEmpalme(fuente, en, 41 * kFramesPorMs), referencia, 1, true},
        {"5 ms of zeros in place of audio", conSilencio(fuente, en, 5 * kFramesPorMs), referencia, 0, true},
        {"5 ms of zeros the source had too", conSilencio(fuente, en, 5 * kFramesPorMs),
         conSilencio(referencia, en + 21'000, 5 * kFramesPorMs), 0, false},
        // The clicks' spacing cannot tell a whole second gone: the reference's click lacking can.
        {"a whole second dropped in the track only", conEmpalme(fuente, en, -kHzPistas), referencia, 0, false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto f = pruebas::frenteAReferencia(c.pista, c.referencia, kHzPistas, static_cast<std::int64_t>(c.pista.size()) - kHzPistas);
        EXPECT_EQ(f.empalmes, c.empalmes);
        EXPECT_EQ(f.silencioMs >= pruebas::kSilencioPropioMs, c.silencioPropio) << f.silencioMs << " ms";
        EXPECT_EQ(f.perdidos, c.perdidos);
        // Paired at the offset most clicks agree on: all of them, or those before a move.
        EXPECT_GE(f.clics, c.empalmes == 0 && c.perdidos == 0 ? 27 : 19);
        EXPECT_EQ(f.desfase, -21'000);
    }
}

// A stretch that lies further from the reference than the marks repeat (a sink held back for
// seconds delays all it plays after) is found where it is expected, not at the nearest offset.
TEST(ClicsEnPistas, UnTramoLejanoSeBuscaDondeSeEspera) {
    const auto referencia = senal(40, 0);
    // The track's second 1 is the reference's second 15; every click of the track pairs as well
    // with the reference's 8 s earlier, where the marks repeat, and that lies nearer.
    const auto pista = senal(20, 14 * kHzPistas);
    const std::int64_t esperado = -14 * kHzPistas;
    EXPECT_NE(pruebas::frenteAReferencia(pista, referencia, kHzPistas, 19 * kHzPistas).desfase, esperado);
    const auto f = pruebas::frenteAReferencia(pista, referencia, kHzPistas, 19 * kHzPistas, esperado + 300 * kFramesPorMs);
    EXPECT_EQ(f.desfase, esperado);
    EXPECT_EQ(f.empalmes, 0);
    EXPECT_EQ(f.perdidos, 0);
}

// The microphone's source drops a period at 20 s (its plain recording shows it against the sink
// it hears): the distance between the tracks, taken apart there, stays where it was; a move
// of the recorder's in the system track stays in it and goes past the tolerance.
TEST(ClicsEnPistas, LaDistanciaEntrePistasDescuentaSoloLoQueMovioLaFuente) {
    const std::int64_t en = 20 * kHzPistas + 8'000;
    const auto sumidero = senal(32, -21'000);
    const auto fuenteMic = conEmpalme(senal(32, -21'000), en + 21'000, -kPeriodo);
    const auto mic = conEmpalme(senal(30, 0), en, -kPeriodo);
    const auto sistema = senal(30, -30 * kFramesPorMs);  // 30 ms behind the microphone
    const pruebas::Tramo tramo{kHzPistas, 29 * kHzPistas};

    const auto movidosDeLaFuente = pruebas::frenteAReferencia(fuenteMic, sumidero, kHzPistas, 31 * kHzPistas);
    ASSERT_EQ(movidosDeLaFuente.movidos.size(), 1u);
    const auto enMic = pruebas::frenteAReferencia(mic, fuenteMic, tramo.desde, tramo.hasta);
    EXPECT_EQ(enMic.empalmes, 0);
    const auto cortes = pruebas::cortesDeLaFuente(movidosDeLaFuente, enMic);
    const auto clicsMic = pruebas::clics(mic, kHzPistas);
    const pruebas::Desfase d = pruebas::desfasePorPiezas(pruebas::clics(sistema, kHzPistas), clicsMic, tramo, cortes);
    EXPECT_NEAR(d.maximoMs, 30, 1);
    EXPECT_LE(d.dispersionMs, 1);
    // Uncut, the distance moves by the period.
    EXPECT_NEAR(pruebas::desfasePorPiezas(pruebas::clics(sistema, kHzPistas), clicsMic, tramo, {}).dispersionMs, 21.3, 1);

    // The recorder's own 41 ms of silence in the system track at 10 s stays in the distance.
    const auto movido = conEmpalme(sistema, 10 * kHzPistas + 8'000, 41 * kFramesPorMs);
    const pruebas::Desfase conSuyo = pruebas::desfasePorPiezas(pruebas::clics(movido, kHzPistas), clicsMic, tramo, cortes);
    EXPECT_GT(conSuyo.maximoMs, pruebas::kToleranciaMs);
    EXPECT_NEAR(conSuyo.dispersionMs, 41, 1);
}

}  // namespace
