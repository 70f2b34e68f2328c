#include "Plataforma/Audio/RetencionDeArranque.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using plataforma::RetencionDeArranque;

namespace {

// One buffer as the receiver got it.
struct Visto {
    std::vector<float> muestras;
    std::int64_t horaNs;
};

// A receiver that takes at most `cabe` buffers, recording what it took.
auto receptor(std::vector<Visto>& vistos, int canales, int cabe = 1'000'000) {
    return [&vistos, canales, cabe](const float* m, std::size_t frames, std::int64_t horaNs) {
        if (static_cast<int>(vistos.size()) >= cabe) return false;
        vistos.push_back({std::vector<float>(m, m + frames * static_cast<std::size_t>(canales)), horaNs});
        return true;
    };
}

}  // namespace

// Only stamped buffers go on, in order, each with the time given when its place was decided:
// a later stamping (the timeline moved since) does not touch it. A buffer that does not fit is
// refused and nothing kept is lost.
TEST(RetencionDeArranque, SueltaLoSelladoConLaHoraDeSuDecision) {
    RetencionDeArranque retencion(5, 2);
    const std::vector<float> a{1, 2, 3, 4};         // 2 frames
    const std::vector<float> b{5, 6, 7, 8, 9, 10};  // 3 frames
    EXPECT_TRUE(retencion.guardar(a.data(), 2, 0));
    EXPECT_TRUE(retencion.guardar(b.data(), 3, 7));  // after a reported hole of 5 frames
    EXPECT_FALSE(retencion.guardar(a.data(), 1, 10));  // full

    std::vector<Visto> vistos;
    retencion.soltarSellados(receptor(vistos, 2));
    EXPECT_TRUE(vistos.empty());  // nothing decided yet

    retencion.sellarHasta(7, [](std::uint64_t frame) { return 1000 + static_cast<std::int64_t>(frame); });
    retencion.sellarHasta(UINT64_MAX, [](std::uint64_t frame) { return 5000 + static_cast<std::int64_t>(frame); });
    retencion.soltarSellados(receptor(vistos, 2));
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].muestras, a);
    EXPECT_EQ(vistos[0].horaNs, 1000);
    EXPECT_EQ(vistos[1].muestras, b);
    EXPECT_EQ(vistos[1].horaNs, 5007);
    EXPECT_TRUE(retencion.vacia());
    // Room again once handed on.
    EXPECT_TRUE(retencion.guardar(b.data(), 3, 12));
}

// A receiver without room stops the handing on: the refused buffer and those after it stay
// kept, in order, and go on once it takes them again; what went makes room at the end.
TEST(RetencionDeArranque, SeDetieneCuandoElReceptorNoTieneSitio) {
    constexpr std::size_t n = RetencionDeArranque::framesMinimos;  // buffers of their own
    RetencionDeArranque retencion(3 * n, 1);
    const auto bloque = [](float valor) { return std::vector<float>(n, valor); };
    EXPECT_TRUE(retencion.guardar(bloque(1).data(), n, 0));
    EXPECT_TRUE(retencion.guardar(bloque(2).data(), n, n));
    EXPECT_TRUE(retencion.guardar(bloque(3).data(), n, 2 * n));
    const auto hora = [](std::uint64_t frame) { return static_cast<std::int64_t>(frame); };
    retencion.sellarHasta(UINT64_MAX, hora);
    std::vector<Visto> vistos;
    retencion.soltarSellados(receptor(vistos, 1, 1));
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_FALSE(retencion.vacia());
    // The first buffer's room is used again, behind what is still kept.
    EXPECT_TRUE(retencion.guardar(bloque(4).data(), n, 3 * n));
    EXPECT_FALSE(retencion.guardar(bloque(5).data(), n, 4 * n));  // full again
    retencion.sellarHasta(UINT64_MAX, hora);
    retencion.soltarSellados(receptor(vistos, 1));
    ASSERT_EQ(vistos.size(), 4u);
    for (std::size_t i = 0; i < vistos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vistos[i].muestras, bloque(static_cast<float>(i + 1)));
        EXPECT_EQ(vistos[i].horaNs, static_cast<std::int64_t>(i * n));
    }
    EXPECT_TRUE(retencion.vacia());
}

// Pieces of a few frames join the kept buffer they follow, so a stream that hands over many of
// them never runs out of table before it runs out of samples; a piece after a hole, or after a
// buffer whose time is already given, stays a buffer of its own.
TEST(RetencionDeArranque, LasAstillasSeUnenAlBloqueAnterior) {
    const std::size_t astillas = 2000;  // far more than the table's 256 buffers
    RetencionDeArranque retencion(640 + astillas * 8 + 640, 1);
    EXPECT_TRUE(retencion.guardar(std::vector<float>(640, 1).data(), 640, 0));
    std::uint64_t frame = 640;
    for (std::size_t i = 0; i < astillas; ++i, frame += 8) {
        const std::vector<float> astilla(8, static_cast<float>(i));
        ASSERT_TRUE(retencion.guardar(astilla.data(), 8, frame)) << i;
    }
    retencion.sellarHasta(frame, [](std::uint64_t f) { return static_cast<std::int64_t>(f) * 10; });
    const std::vector<float> tras(32, -1);
    EXPECT_TRUE(retencion.guardar(tras.data(), 32, frame));        // after a stamped buffer
    EXPECT_TRUE(retencion.guardar(tras.data(), 32, frame + 100));  // after a hole
    retencion.sellarHasta(UINT64_MAX, [](std::uint64_t f) { return static_cast<std::int64_t>(f) * 10 + 1; });
    std::vector<Visto> vistos;
    retencion.soltarSellados(receptor(vistos, 1));
    ASSERT_EQ(vistos.size(), 3u);
    ASSERT_EQ(vistos[0].muestras.size(), 640 + astillas * 8);
    EXPECT_EQ(vistos[0].horaNs, 0);
    EXPECT_EQ(vistos[0].muestras[640 + 8 * 1234], 1234.0F);
    EXPECT_EQ(vistos[1].horaNs, static_cast<std::int64_t>(frame) * 10 + 1);
    EXPECT_EQ(vistos[2].horaNs, static_cast<std::int64_t>(frame + 100) * 10 + 1);
}
