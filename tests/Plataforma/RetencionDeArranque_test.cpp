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
