// Wall time of uploading one 5 MiB chunk to the loopback stand-in server through the whole upload
// cycle (ask for the address, send, confirm), side by side with `curl -T` sending the same file
// to the same server. The cycle's two extra JSON calls are its price; the aim is a ratio <= 1.2.

#include "CorroCloud/ClienteAPI.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/NubeTertulio.h"
#include "CorroCore/json/Primitivas.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ServidorPrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>
#include <map>
#include <string>

namespace {

constexpr qint64 tamano = 5 * 1024 * 1024;

struct Banco {
    pruebas::HogarTemporal hogar;
    pruebas::ServidorPrueba servidor;
    QNetworkAccessManager red;
    corro::ClienteAPI cliente{servidor.api(),
                              {QStringLiteral("web"), QStringLiteral("1.0"), QStringLiteral("1"), QStringLiteral("banco")},
                              std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia")), &red};
    corro::NubeTertulio nube{cliente};
    QUuid reunion = QUuid::createUuid();
    corro::Trozo trozo;

    Banco() {
        const QString carpeta = plataforma::CarpetasXdg::trozos() + QLatin1Char('/') + corro::json::textoUuid(reunion);
        QDir().mkpath(carpeta);
        QFile fichero(carpeta + QStringLiteral("/mic-0000.aac"));
        if (fichero.open(QIODevice::WriteOnly)) fichero.write(QByteArray(tamano, '\x5a'));
        fichero.close();
        trozo = {reunion, corro::Pista::mic, 0, QUrl::fromLocalFile(fichero.fileName()), 60.0, false};
    }
};

// Runs the event loop until `tarea` ends; the server answers on this same loop.
void esperar(QCoro::Task<void> tarea) {
    QEventLoop bucle;
    std::exception_ptr fallo;
    bool terminada = false;
    auto vigilar = [&](QCoro::Task<void> t) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            fallo = std::current_exception();
        }
        terminada = true;
        bucle.quit();
    };
    auto vigia = vigilar(std::move(tarea));
    if (!terminada) bucle.exec();
    if (fallo) std::rethrow_exception(fallo);
}

void CicloDeSubida(benchmark::State& estado) {
    Banco banco;
    // A new chunk each time, as in a recording: the journal records it, then marks it uploaded.
    for (auto _ : estado) {
        esperar(banco.nube.subir(banco.trozo));
        ++banco.trozo.indice;
    }
    estado.SetBytesProcessed(estado.iterations() * tamano);
}
BENCHMARK(CicloDeSubida)->Unit(benchmark::kMillisecond)->UseRealTime();

void CurlT(benchmark::State& estado) {
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        estado.SkipWithError("curl is not installed");
        return;
    }
    Banco banco;
    QUrl destino = banco.servidor.base();
    destino.setPath(QStringLiteral("/subidas/curl"));
    for (auto _ : estado) {
        QProcess proceso;
        QEventLoop bucle;
        QObject::connect(&proceso, &QProcess::finished, &bucle, &QEventLoop::quit);
        // "Expect:" off: the stand-in server sends no "100 Continue", and curl would wait a
        // second for it before every body.
        proceso.start(curl, {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-H"),
                             QStringLiteral("Expect:"), QStringLiteral("-T"),
                             banco.trozo.archivo.toLocalFile(), destino.toString()});
        bucle.exec();
        if (proceso.exitCode() != 0) estado.SkipWithError("curl failed");
    }
    estado.SetBytesProcessed(estado.iterations() * tamano);
}
BENCHMARK(CurlT)->Unit(benchmark::kMillisecond)->UseRealTime();

// The usual table, and the real time per iteration of each benchmark kept for the ratio.
class Informe : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tiempos;

    void ReportRuns(const std::vector<Run>& corridas) override {
        ConsoleReporter::ReportRuns(corridas);
        for (const Run& corrida : corridas) {
            if (corrida.run_type == Run::RT_Iteration && !corrida.error_occurred) {
                tiempos[corrida.benchmark_name()] = corrida.GetAdjustedRealTime();
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    const auto propio = informe.tiempos.find("CicloDeSubida/real_time");
    const auto curl = informe.tiempos.find("CurlT/real_time");
    if (propio != informe.tiempos.end() && curl != informe.tiempos.end() && curl->second > 0) {
        std::cout << "subida_proporcion_curl: " << propio->second / curl->second << "   (aim: at most 1.2)\n";
    }
    return 0;
}
