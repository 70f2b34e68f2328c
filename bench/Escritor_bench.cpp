// The capture path end to end: both tracks through their rings and the writer into AAC chunk
// files. Figures: CPU time per recorded minute (all threads) and frames the writer lost
// (must be 0). The sources are paced at 20 times real time so that the writer's 0.1 s ticks
// have to keep up as they would with live audio.

#include "CorroCapture/audio/DosPistas.h"
#include "CorroCapture/audio/Entrada.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <sys/resource.h>

namespace {

constexpr double frecuencia = 48000;
constexpr std::int64_t porBloque = 480;  // 10 ms
constexpr int bloquesPorMinuto = 6000;
constexpr int aceleracion = 20;

double segundosCpu() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

void alimentar(corro::Entrada& entrada, int canales, double hz) {
    std::vector<float> bloque(static_cast<std::size_t>(porBloque * canales));
    const auto inicio = std::chrono::steady_clock::now();
    for (int b = 0; b < bloquesPorMinuto; ++b) {
        for (std::int64_t i = 0; i < porBloque; ++i) {
            const double t = static_cast<double>(b * porBloque + i) / frecuencia;
            for (int c = 0; c < canales; ++c)
                bloque[static_cast<std::size_t>(i * canales + c)] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * hz * t));
        }
        entrada.recibirEntrelazado(bloque.data(), canales, porBloque, b * 10'000'000LL);
        std::this_thread::sleep_until(inicio + std::chrono::microseconds(10'000 * (b + 1) / aceleracion));
    }
}

void EscritorPorMinuto(benchmark::State& estado) {
    double cpu = 0;
    std::int64_t perdidos = 0;
    for (auto _ : estado) {
        QTemporaryDir dir;
        corro::DosPistas escritor(corro::DosPistas::Grabar{QUuid::createUuid(), dir.path(), 60, 0, {}});
        auto mic = std::make_shared<corro::Entrada>(0, frecuencia, corro::Entrada::Mezcla::primero);
        auto sistema = std::make_shared<corro::Entrada>(0, frecuencia, corro::Entrada::Mezcla::media);
        escritor.entregar(corro::Pista::mic, mic);
        escritor.entregar(corro::Pista::sistema, sistema);
        const double antes = segundosCpu();
        escritor.arrancar();
        std::thread hiloMic([&] { alimentar(*mic, 1, 440); });
        std::thread hiloSistema([&] { alimentar(*sistema, 2, 1000); });
        hiloMic.join();
        hiloSistema.join();
        benchmark::DoNotOptimize(escritor.terminar());
        cpu += segundosCpu() - antes;
        perdidos += escritor.framesPerdidos();
    }
    estado.counters["cpu_por_minuto_s"] = cpu / static_cast<double>(estado.iterations());
    estado.counters["frames_perdidos"] = static_cast<double>(perdidos);
}
BENCHMARK(EscritorPorMinuto)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The real-time side alone: one 10 ms stereo buffer placed, mixed and written into the ring.
void EntradaRecibir(benchmark::State& estado) {
    corro::Entrada entrada(0, frecuencia, corro::Entrada::Mezcla::media);
    std::vector<float> bloque(porBloque * 2, 0.25F);
    std::int64_t hora = 0;
    for (auto _ : estado) {
        entrada.recibirEntrelazado(bloque.data(), 2, porBloque, hora);
        hora += 10'000'000;
    }
    estado.SetItemsProcessed(estado.iterations() * porBloque);
}
BENCHMARK(EntradaRecibir);

}  // namespace

BENCHMARK_MAIN();
