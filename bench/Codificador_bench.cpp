// CPU time of the chunk encoder on ten minutes of 16 kHz mono audio, side by side with the
// ffmpeg command line encoding the same samples at the same bit rate into ADTS.

#include "CorroCapture/codificacion/CodificadorAac.h"
#include "CorroCapture/codificacion/Troceador.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int frecuencia = 16000;
constexpr int segundos = 600;

double segundosCpu(int quien) {
    rusage uso{};
    getrusage(quien, &uso);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

// Speech-like material: two drifting tones under noise, so the encoder has real work.
std::vector<float> muestras() {
    std::vector<float> v(static_cast<std::size_t>(frecuencia) * segundos);
    std::mt19937 azar(7);
    std::normal_distribution<float> ruido(0, 0.02F);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / frecuencia;
        v[i] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * (220 + 30 * std::sin(t)) * t) +
                                  0.1 * std::sin(2 * std::numbers::pi * 1375 * t)) +
               ruido(azar);
    }
    return v;
}

void CodificadorFrenteAFfmpeg(benchmark::State& estado) {
    const auto audio = muestras();
    QTemporaryDir dir;
    const QString crudo = dir.filePath(QStringLiteral("muestras.f32"));
    {
        QFile f(crudo);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(audio.data()), static_cast<qint64>(audio.size() * sizeof(float)));
    }
    double propio = 0;
    double ffmpeg = 0;
    for (auto _ : estado) {
        const double antes = segundosCpu(RUSAGE_SELF);
        corro::Troceador troceador(QUuid::createUuid(), corro::Pista::mic, dir.path(), 60, 0, {});
        troceador.escribir(audio, frecuencia);
        troceador.cerrar();
        propio += segundosCpu(RUSAGE_SELF) - antes;

        const double antesHijos = segundosCpu(RUSAGE_CHILDREN);
        QProcess proceso;
        proceso.start(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                       QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-ar"), QString::number(frecuencia),
                       QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-i"), crudo, QStringLiteral("-c:a"),
                       QStringLiteral("aac"), QStringLiteral("-b:a"), QString::number(corro::CodificadorAac::bitsPorSegundo),
                       QStringLiteral("-f"), QStringLiteral("adts"), dir.filePath(QStringLiteral("ffmpeg.aac"))});
        if (!proceso.waitForFinished(-1) || proceso.exitCode() != 0) {
            estado.SkipWithError("ffmpeg failed");
            return;
        }
        ffmpeg += segundosCpu(RUSAGE_CHILDREN) - antesHijos;
    }
    const auto n = static_cast<double>(estado.iterations());
    estado.counters["cpu_propio_s"] = propio / n;
    estado.counters["cpu_ffmpeg_s"] = ffmpeg / n;
    estado.counters["proporcion"] = propio / ffmpeg;  // aim: at most 1.0
}
BENCHMARK(CodificadorFrenteAFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
