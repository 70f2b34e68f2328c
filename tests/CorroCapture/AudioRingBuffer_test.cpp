#include "CorroCapture/audio/AudioRingBuffer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <numeric>
#include <thread>

using namespace corro;

namespace {

std::vector<float> rampa(std::int64_t desde, std::int64_t n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), static_cast<float>(desde));
    return v;
}

TEST(AudioRingBuffer, CapacityIsTenSecondsPlusTheWriteReserve) {
    struct Caso {
        double frecuencia;
        std::int64_t capacidad;
        std::int64_t legible;
    };
    for (const Caso& caso : {Caso{48000, 488192, 480000}, Caso{44100, 449192, 441000}, Caso{16000, 168192, 160000}}) {
        SCOPED_TRACE(caso.frecuencia);
        const AudioRingBuffer anillo(1, caso.frecuencia, 10, 8192);
        EXPECT_EQ(anillo.capacity(), caso.capacidad);
        EXPECT_EQ(anillo.readableCapacity(), caso.legible);
    }
}

TEST(AudioRingBuffer, AReaderThatFellBehindGetsTheLostFramesCountedOnce) {
    AudioRingBuffer anillo(1, 48000, 10, 8192);
    const auto datos = rampa(0, 600000);
    anillo.writeInterleaved(datos.data(), 600000, 1);
    EXPECT_EQ(anillo.framesWritten(), 600000);

    std::int64_t posicion = 0;
    auto lectura = anillo.read(posicion, 1000);
    EXPECT_EQ(lectura.dropped, 120000);
    ASSERT_EQ(lectura.channels.size(), 1U);
    ASSERT_EQ(lectura.channels[0].size(), 1000U);
    EXPECT_EQ(lectura.channels[0].front(), 120000.0F);
    EXPECT_EQ(posicion, 121000);

    lectura = anillo.read(posicion, 1'000'000);
    EXPECT_EQ(lectura.dropped, 0);
    EXPECT_EQ(lectura.channels[0].size(), 479000U);
    EXPECT_EQ(lectura.channels[0].back(), 599999.0F);
    EXPECT_EQ(posicion, 600000);

    lectura = anillo.read(posicion, 1000);  // nothing new
    EXPECT_EQ(lectura.dropped, 0);
    ASSERT_EQ(lectura.channels.size(), 1U);
    EXPECT_TRUE(lectura.channels[0].empty());
    EXPECT_EQ(posicion, 600000);

    const auto ultimos = anillo.latest(3);
    EXPECT_THAT(ultimos[0], ::testing::ElementsAre(599997.0F, 599998.0F, 599999.0F));
}

TEST(AudioRingBuffer, SourceChannelsMapOntoRingChannels) {
    AudioRingBuffer estereo(2, 100, 1, 16);
    const float entrelazado[] = {1, -1, 2, -2, 3, -3};
    estereo.writeInterleaved(entrelazado, 3, 2);
    const float mono[] = {7, 8};
    const float* canales[] = {mono};
    estereo.writeChannels(canales, 1, 2);  // one source channel feeds both
    std::int64_t posicion = 0;
    const auto lectura = estereo.read(posicion, 100);
    EXPECT_THAT(lectura.channels[0], ::testing::ElementsAre(1, 2, 3, 7, 8));
    EXPECT_THAT(lectura.channels[1], ::testing::ElementsAre(-1, -2, -3, 7, 8));
    estereo.writeInterleaved(entrelazado, 0, 2);
    estereo.writeInterleaved(entrelazado, 3, 0);
    EXPECT_EQ(estereo.framesWritten(), 5);
}

// One producer writing a ramp as fast as it can, one consumer reading at its own pace: every
// frame number below the reader's position is delivered with its own value or counted lost.
TEST(AudioRingBuffer, OneProducerAndOneConsumerNeverSeeATornFrame) {
    AudioRingBuffer anillo(1, 1000, 1, 64);
    constexpr std::int64_t total = 2'000'000;  // exact as float up to 2^24
    std::atomic<bool> listo{false};
    std::thread productor([&] {
        std::vector<float> bloque(100);
        for (std::int64_t f = 0; f < total; f += 100) {
            std::iota(bloque.begin(), bloque.end(), static_cast<float>(f));
            anillo.writeInterleaved(bloque.data(), 100, 1);
        }
        listo = true;
    });
    std::int64_t posicion = 0;
    std::int64_t entregados = 0;
    std::int64_t perdidos = 0;
    bool ordenado = true;
    for (;;) {
        const bool fin = listo.load();
        const std::int64_t antes = posicion;
        const auto lectura = anillo.read(posicion, 300);
        perdidos += lectura.dropped;
        const auto& canal = lectura.channels[0];
        const std::int64_t primero = antes + lectura.dropped;
        for (std::size_t i = 0; i < canal.size(); ++i) {
            if (canal[i] != static_cast<float>(primero + static_cast<std::int64_t>(i))) ordenado = false;
        }
        entregados += static_cast<std::int64_t>(canal.size());
        if (fin && posicion == total) break;
    }
    productor.join();
    EXPECT_TRUE(ordenado);
    EXPECT_EQ(entregados + perdidos, total);
}

}  // namespace
