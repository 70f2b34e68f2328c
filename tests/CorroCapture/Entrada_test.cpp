#include "CorroCapture/audio/Entrada.h"

#include <gmock/gmock.h>

#include <numeric>

#include <variant>

using namespace corro;

namespace {

constexpr std::int64_t origenNs = 5'000'000'000'000;  // an arbitrary CLOCK_MONOTONIC moment

std::int64_t enNs(double segundos) { return origenNs + static_cast<std::int64_t>(segundos * 1e9); }

std::vector<float> leerTodo(const Entrada& entrada, std::int64_t& posicion) {
    auto lectura = entrada.anillo().read(posicion, entrada.anillo().readableCapacity());
    return std::move(lectura.channels[0]);
}

TEST(Alineador, PlacesBuffersOnTheSharedTimeline) {
    struct Caso {
        const char* nombre;
        double frecuencia;
        std::int64_t colocadosAntes;
        bool nuevoFlujo;  // the buffer opens a new stream (a remount)
        double hora;  // seconds after the origin
        std::int64_t frames;
        Alineador::Ajuste ajuste;
        std::int64_t colocadosDespues;
        double adelanto;  // seconds the shared timeline moved on
    };
    const Caso casos[] = {
        {"late first buffer", 48000, 0, false, 0.8, 480, Alineador::Relleno{38400}, 38400 + 480, 0},
        {"first buffer late within the tolerance", 48000, 0, false, 0.03, 480, Alineador::Relleno{1440}, 1440 + 480, 0},
        {"first buffer early within the tolerance", 48000, 0, false, -0.02, 4800, Alineador::Adelanto{960}, 4800, 0.02},
        {"first buffer wholly before the origin", 48000, 0, false, -0.02, 480, Alineador::Adelanto{960}, 480, 0.02},
        {"first buffer on the origin", 48000, 0, false, 0, 480, Alineador::Nada{}, 480, 0},
        {"on time", 48000, 48000, false, 1.0, 480, Alineador::Nada{}, 48480, 0},
        {"tolerance early", 48000, 50400, false, 1.0, 512, Alineador::Nada{}, 50912, 0},
        {"tolerance late", 48000, 45600, false, 1.0, 512, Alineador::Nada{}, 46112, 0},
        {"one frame too early", 48000, 50401, false, 1.0, 512, Alineador::Adelanto{2401}, 50913, 2401.0 / 48000},
        {"partly repeated", 48000, 50500, false, 1.0, 3000, Alineador::Adelanto{2500}, 53500, 2500.0 / 48000},
        {"tolerance at 44.1 kHz", 44100, 44100 - 2206, false, 1.0, 10, Alineador::Relleno{2206}, 44110, 0},
        {"new stream late within the tolerance", 48000, 45600, true, 1.0, 512, Alineador::Relleno{2400}, 48512, 0},
        {"new stream early within the tolerance", 48000, 50400, true, 1.0, 4800, Alineador::Adelanto{2400}, 55200, 0.05},
        {"new stream on time", 48000, 48000, true, 1.0, 512, Alineador::Nada{}, 48512, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto comun = std::make_shared<AdelantoComun>(0);
        Alineador alineador(100.0, caso.frecuencia, 0.05, comun);
        if (caso.colocadosAntes > 0) alineador.colocar(100.0, caso.colocadosAntes);
        if (caso.nuevoFlujo) alineador.nuevoFlujo();
        EXPECT_EQ(alineador.colocar(100.0 + caso.hora, caso.frames), caso.ajuste);
        EXPECT_EQ(alineador.colocados(), caso.colocadosDespues);
        EXPECT_NEAR(static_cast<double>(comun->load()) / 1e9, caso.adelanto, 1e-6);
        // The buffer's frames all lie where the track, moved on or not, puts them.
        if (std::holds_alternative<Alineador::Adelanto>(caso.ajuste)) {
            EXPECT_EQ(alineador.esperado(100.0 + caso.hora) + caso.frames, alineador.colocados());
        }
    }
}

// The track that came ahead keeps its audio; the other, now behind, gets silence, and the two
// stay together.
TEST(Alineador, TheTrackBehindGetsSilenceWhereTheOtherCameAhead) {
    const auto comun = std::make_shared<AdelantoComun>(0);
    Alineador mic(100.0, 16000, 0.05, comun);
    Alineador sistema(100.0, 16000, 0.05, comun);
    EXPECT_EQ(mic.colocar(100.0, 16000), Alineador::Ajuste(Alineador::Nada{}));
    EXPECT_EQ(sistema.colocar(100.0, 16000), Alineador::Ajuste(Alineador::Nada{}));
    // The microphone's next buffer belongs 200 ms before where its track has got to.
    EXPECT_EQ(mic.colocar(100.8, 16000), Alineador::Ajuste(Alineador::Adelanto{3200}));
    EXPECT_EQ(mic.colocados(), 32000);
    // The system track's buffer at 1 s, on time by its own clock, now lies 200 ms on.
    EXPECT_EQ(sistema.colocar(101.0, 16000), Alineador::Ajuste(Alineador::Relleno{3200}));
    EXPECT_EQ(sistema.colocados(), 35200);
    EXPECT_EQ(mic.colocar(101.8, 1600), Alineador::Ajuste(Alineador::Nada{}));
    EXPECT_EQ(mic.colocados(), sistema.colocados() - 1600);
    // A repeat of the microphone's last 100 ms: kept, and the system track follows with silence.
    EXPECT_EQ(mic.colocar(101.9, 1600), Alineador::Ajuste(Alineador::Nada{}));
    EXPECT_EQ(mic.colocar(101.9, 1600), Alineador::Ajuste(Alineador::Adelanto{1600}));
    EXPECT_EQ(sistema.colocar(102.0, 1600), Alineador::Ajuste(Alineador::Relleno{1600}));
    // Each at its own end: the microphone's last buffer began at 1.9 s, the system's at 2.0 s.
    EXPECT_EQ(mic.colocados() + 1600, sistema.colocados());
    EXPECT_EQ(comun->load(), 300'000'000);
}

// A move smaller than the tolerance is no drift: the track behind gets all of it, so the two
// tracks keep the distance their sources had, whichever started first.
TEST(Alineador, AMoveWithinTheToleranceIsOwedInFull) {
    for (const bool sistemaPrimero : {true, false}) {
        SCOPED_TRACE(sistemaPrimero ? "system first" : "microphone first");
        const auto comun = std::make_shared<AdelantoComun>(0);
        Alineador mic(100.0, 16000, 0.05, comun);
        Alineador sistema(100.0, 16000, 0.05, comun);
        if (sistemaPrimero) {
            EXPECT_EQ(sistema.colocar(100.0, 1600), Alineador::Ajuste(Alineador::Nada{}));
        }
        // The microphone's first buffer was captured 15 ms before the recording's origin.
        EXPECT_EQ(mic.colocar(99.985, 1600), Alineador::Ajuste(Alineador::Adelanto{240}));
        // The system track's next buffer, wherever it falls, gets the whole move before it.
        EXPECT_EQ(sistema.colocar(sistemaPrimero ? 100.1 : 100.0, 1600), Alineador::Ajuste(Alineador::Relleno{240}));
        EXPECT_EQ(mic.colocar(100.085, 1600), Alineador::Ajuste(Alineador::Nada{}));
        // Each track ends exactly where its last frame's capture time falls on the moved timeline.
        const double finSistema = sistemaPrimero ? 100.2 : 100.1;
        EXPECT_EQ(mic.colocados(), mic.esperado(100.185));
        EXPECT_EQ(sistema.colocados(), sistema.esperado(finSistema));
        // Later drift within the tolerance moves nothing more.
        EXPECT_EQ(sistema.colocar(finSistema + 0.01, 1600), Alineador::Ajuste(Alineador::Nada{}));
    }
}

TEST(Alineador, ARateChangeKeepsTheTimelinePositionInSeconds) {
    Alineador alineador(0, 48000, 0.05);
    alineador.colocar(0, 480000);
    alineador.colocar(12.0, 100);  // 2 s late
    alineador.cambiar(44100);
    EXPECT_EQ(alineador.colocados(), 529292);  // 576100 × 44100 / 48000, rounded
    EXPECT_EQ(alineador.rellenoTotal(), 88200);
    EXPECT_EQ(alineador.adelantoTotal(), 0);
    EXPECT_DOUBLE_EQ(alineador.frecuencia(), 44100);
    EXPECT_DOUBLE_EQ(alineador.origen(), 0);
}

TEST(Entrada, ALateBufferIsPrecededBySilence) {
    Entrada entrada(origenNs, 48000, Entrada::Mezcla::media);
    const std::vector<float> bloque(480, 0.25F);
    entrada.recibirEntrelazado(bloque.data(), 1, 480, enNs(0.8));
    std::int64_t posicion = 0;
    const auto muestras = leerTodo(entrada, posicion);
    ASSERT_EQ(muestras.size(), 38400U + 480U);
    EXPECT_EQ(muestras[38399], 0.0F);
    EXPECT_EQ(muestras[38400], 0.25F);
    EXPECT_EQ(entrada.rellenados(), 38400);
    EXPECT_EQ(entrada.bloques(), 1);
    EXPECT_TRUE(entrada.algoNoCero());
}

TEST(Entrada, AGapBeyondFiveSecondsLeavesTheRestToTheWriter) {
    Entrada entrada(origenNs, 48000, Entrada::Mezcla::media);
    const std::vector<float> bloque(480, 0.5F);
    entrada.recibirEntrelazado(bloque.data(), 1, 480, enNs(0));
    entrada.recibirEntrelazado(bloque.data(), 1, 480, enNs(12.01));  // 12 s after the timeline position
    EXPECT_EQ(entrada.rellenados(), 240000);
    EXPECT_EQ(entrada.sinColocar(), 336000);
    EXPECT_EQ(entrada.anillo().framesWritten(), 480 + 240000 + 480);
}

TEST(Entrada, EarlyOrRepeatedSamplesAreKeptAndTheOtherTrackGetsSilence) {
    const auto comun = std::make_shared<AdelantoComun>(0);
    Entrada entrada(origenNs, 48000, Entrada::Mezcla::media, comun);
    Entrada otra(origenNs, 48000, Entrada::Mezcla::media, comun);
    std::vector<float> bloque(3000);
    std::iota(bloque.begin(), bloque.end(), 1.0F);
    entrada.recibirEntrelazado(bloque.data(), 1, 1000, enNs(0));
    otra.recibirEntrelazado(bloque.data(), 1, 1000, enNs(0));
    std::int64_t posicion = 0;
    ASSERT_EQ(leerTodo(entrada, posicion).size(), 1000U);

    // Stamped 2,500 frames before the timeline's end: every frame goes in all the same.
    entrada.recibirEntrelazado(bloque.data(), 1, 3000, enNs(-1500.0 / 48000));
    EXPECT_EQ(entrada.adelantados(), 2500);
    const auto resto = leerTodo(entrada, posicion);
    ASSERT_EQ(resto.size(), 3000U);
    EXPECT_EQ(resto.front(), 1.0F);
    EXPECT_EQ(resto.back(), 3000.0F);

    // Exactly the tolerance early (2,400 frames) is appended unchanged.
    entrada.recibirEntrelazado(bloque.data(), 1, 100, enNs(-900.0 / 48000));
    EXPECT_EQ(entrada.adelantados(), 2500);
    EXPECT_EQ(leerTodo(entrada, posicion).size(), 100U);

    // The other track, on time by its own clock, is now 2,500 frames behind: silence first.
    otra.recibirEntrelazado(bloque.data(), 1, 100, enNs(1000.0 / 48000));
    EXPECT_EQ(otra.rellenados(), 2500);
    std::int64_t otraPosicion = 0;
    const auto otras = leerTodo(otra, otraPosicion);
    ASSERT_EQ(otras.size(), 1000U + 2500U + 100U);
    EXPECT_EQ(otras[1000], 0.0F);
    EXPECT_EQ(otras[3499], 0.0F);
    EXPECT_EQ(otras[3500], 1.0F);
}

TEST(Entrada, MixesChannelsAsTheSourceAsks) {
    const float estereo[] = {0.0F, 0.8F, 0.0F, 0.6F};  // first channel silent, second loud
    {
        Entrada mic(origenNs, 48000, Entrada::Mezcla::primero);
        mic.recibirEntrelazado(estereo, 2, 2, enNs(0));
        std::int64_t posicion = 0;
        EXPECT_THAT(leerTodo(mic, posicion), ::testing::ElementsAre(0.0F, 0.0F));
        EXPECT_FALSE(mic.algoNoCero());
    }
    {
        Entrada sistema(origenNs, 48000, Entrada::Mezcla::media);
        const float izquierda[] = {0.2F, 0.4F};
        const float derecha[] = {0.6F, 0.0F};
        const float* canales[] = {izquierda, derecha};
        sistema.recibirCanales(canales, 2, 2, enNs(0));
        std::int64_t posicion = 0;
        EXPECT_THAT(leerTodo(sistema, posicion), ::testing::ElementsAre(0.4F, 0.2F));
        EXPECT_TRUE(sistema.algoNoCero());
    }
}

TEST(Entrada, EmptyBuffersAreNotCounted) {
    Entrada entrada(origenNs, 48000, Entrada::Mezcla::media);
    const float x = 1;
    entrada.recibirEntrelazado(&x, 1, 0, enNs(0));
    entrada.recibirEntrelazado(&x, 0, 1, enNs(0));
    EXPECT_EQ(entrada.bloques(), 0);
    EXPECT_EQ(entrada.anillo().framesWritten(), 0);
}

TEST(Entrada, AContinuationKeepsTheTimelineAtTheNewRate) {
    Entrada vieja(origenNs, 48000, Entrada::Mezcla::primero);
    const std::vector<float> bloque(480000, 0.1F);
    vieja.recibirEntrelazado(bloque.data(), 1, 480000, enNs(0));
    const auto nueva = Entrada::continuando(vieja, 44100);
    EXPECT_EQ(nueva->alineador().colocados(), 441000);
    EXPECT_EQ(nueva->alineador().comun(), vieja.alineador().comun());
    EXPECT_DOUBLE_EQ(nueva->anillo().sampleRate(), 44100);
    EXPECT_EQ(nueva->mezcla(), Entrada::Mezcla::primero);
    EXPECT_EQ(nueva->bloques(), 0);
    EXPECT_EQ(nueva->anillo().framesWritten(), 0);
    EXPECT_FALSE(nueva->algoNoCero());
    // Three seconds away: the next buffer at the new rate comes after three seconds of silence.
    nueva->recibirEntrelazado(bloque.data(), 1, 441, enNs(13.0));
    EXPECT_EQ(nueva->rellenados(), 3 * 44100);
}

}  // namespace
