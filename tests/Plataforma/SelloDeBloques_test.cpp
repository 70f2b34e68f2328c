#include "Plataforma/Audio/SelloDeBloques.h"

#include <gtest/gtest.h>

using plataforma::SelloDeBloques;

namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::size_t kBloque = 800;  // 50 ms at 16 kHz
constexpr std::int64_t kDuracion = 50 * kMs;
constexpr std::int64_t kInicio = 5'000 * kMs;

}  // namespace

// Buffers measured exactly where their frames put them keep those times.
TEST(SelloDeBloques, MedidasExactasSeRespetan) {
    SelloDeBloques sello(16000);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sello.sellar(kInicio + i * kDuracion, kBloque), kInicio + i * kDuracion);
}

// Jitter of a few tens of milliseconds moves the stamps by a fraction of it, so consecutive
// stamps stay a buffer apart within a couple of milliseconds; a lasting offset is followed.
TEST(SelloDeBloques, ElTembloSeSuaviza) {
    SelloDeBloques sello(16000);
    std::int64_t anterior = sello.sellar(kInicio, kBloque);
    const std::int64_t temblor[] = {30, -25, 40, 0, -40, 10, 45, -45};
    for (int i = 1; i <= 8; ++i) {
        const std::int64_t actual = sello.sellar(kInicio + i * kDuracion + temblor[i - 1] * kMs, kBloque);
        EXPECT_NEAR(static_cast<double>(actual - anterior), static_cast<double>(kDuracion), 2.0 * kMs) << i;
        anterior = actual;
    }
    // The clock of the device runs 20 ms late from here on: the stamps get there.
    std::int64_t ultimo = 0;
    for (int i = 9; i < 400; ++i) ultimo = sello.sellar(kInicio + i * kDuracion + 20 * kMs, kBloque);
    EXPECT_NEAR(static_cast<double>(ultimo), static_cast<double>(kInicio + 399 * kDuracion + 20 * kMs), 1.0 * kMs);
}

// A measurement far from the line is a real jump (lost data, a stalled server): it is taken as
// it is. Holes advance the line by their frames.
TEST(SelloDeBloques, SaltosYHuecos) {
    SelloDeBloques sello(16000);
    sello.sellar(kInicio, kBloque);
    EXPECT_EQ(sello.sellar(kInicio + 3000 * kMs, kBloque), kInicio + 3000 * kMs);
    sello.saltar(16000);
    EXPECT_EQ(sello.sellar(kInicio + 3000 * kMs + kDuracion + 1000 * kMs, kBloque), kInicio + 4050 * kMs);
    sello.reiniciar();
    EXPECT_EQ(sello.sellar(kInicio, kBloque), kInicio);
}
