#include "Plataforma/Audio/RetencionDeArranque.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using plataforma::RetencionDeArranque;

// Kept buffers come back in order, each with its samples and its first frame, and are then
// forgotten; a buffer that does not fit is refused and nothing kept is lost.
TEST(RetencionDeArranque, DevuelveLoGuardadoEnOrdenYRechazaLoQueNoCabe) {
    RetencionDeArranque retencion(5, 2);
    const std::vector<float> a{1, 2, 3, 4};  // 2 frames
    const std::vector<float> b{5, 6, 7, 8, 9, 10};  // 3 frames
    EXPECT_TRUE(retencion.guardar(a.data(), 2, 0));
    EXPECT_TRUE(retencion.guardar(b.data(), 3, 7));  // after a reported hole of 5 frames
    EXPECT_FALSE(retencion.guardar(a.data(), 1, 10));  // full
    struct Visto {
        std::vector<float> muestras;
        std::uint64_t primerFrame;
    };
    std::vector<Visto> vistos;
    retencion.soltar([&](const float* m, std::size_t frames, std::uint64_t primerFrame) {
        vistos.push_back({std::vector<float>(m, m + frames * 2), primerFrame});
    });
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].muestras, a);
    EXPECT_EQ(vistos[0].primerFrame, 0u);
    EXPECT_EQ(vistos[1].muestras, b);
    EXPECT_EQ(vistos[1].primerFrame, 7u);
    EXPECT_TRUE(retencion.vacia());
    // Room again once handed on.
    EXPECT_TRUE(retencion.guardar(b.data(), 3, 12));
}

// Buffers before a frame go on in order; those from it on stay kept, in order, and what went
// makes room again.
TEST(RetencionDeArranque, SueltaHastaUnFrameYGuardaElResto) {
    RetencionDeArranque retencion(6, 1);
    const std::vector<float> a{1, 2};
    const std::vector<float> b{3, 4};
    const std::vector<float> c{5, 6};
    EXPECT_TRUE(retencion.guardar(a.data(), 2, 0));
    EXPECT_TRUE(retencion.guardar(b.data(), 2, 2));
    EXPECT_TRUE(retencion.guardar(c.data(), 2, 4));
    const auto recoger = [](std::vector<float>& en, std::vector<std::uint64_t>& primeros) {
        return [&](const float* m, std::size_t frames, std::uint64_t primerFrame) {
            en.insert(en.end(), m, m + frames);
            primeros.push_back(primerFrame);
        };
    };
    std::vector<float> vistas;
    std::vector<std::uint64_t> primeros;
    retencion.soltarHasta(3, recoger(vistas, primeros));  // frame 3 lies inside the second buffer
    EXPECT_EQ(vistas, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(primeros, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_FALSE(retencion.vacia());
    EXPECT_TRUE(retencion.guardar(a.data(), 2, 6));
    EXPECT_TRUE(retencion.guardar(b.data(), 2, 8));
    EXPECT_FALSE(retencion.guardar(c.data(), 1, 10));  // full again
    vistas.clear();
    primeros.clear();
    retencion.soltar(recoger(vistas, primeros));
    EXPECT_EQ(vistas, (std::vector<float>{5, 6, 1, 2, 3, 4}));
    EXPECT_EQ(primeros, (std::vector<std::uint64_t>{4, 6, 8}));
    EXPECT_TRUE(retencion.vacia());
}
