// grabacion --carpeta DIR --segundos N [--trozo S]
//
// Records the default microphone and the default output's sound for N seconds through the
// product's recorder into DIR, in chunks of S seconds (60 unless told), then prints every chunk
// file it closed, the CPU seconds spent per recorded minute, the frames lost and where frame 0
// of both tracks lies on CLOCK_MONOTONIC (ns), for a caller that times events. SIGINT or
// SIGTERM stop the recording early and cleanly.

#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "CorroCore/FalloCaptura.h"
#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroCore/asincronia/Reloj.h"
#include "Plataforma/Pantalla/PantallaX11.h"

#include <QCommandLineParser>
#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// A signal only writes a byte here; the event loop reads it and ends the recording.
int tuberiaSenal[2] = {-1, -1};

void alSenal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto escrito = ::write(tuberiaSenal[1], &byte, 1);
}

double segundosCpu() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const auto segundos = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

struct Opciones {
    QString carpeta;
    double segundos = 0;
    double trozo = 60;
};

// The end of the recording: the time asked for, or a signal, whichever comes first.
struct Fin {
    QTimer temporizador;
    bool senal = false;

    void alSenal() {
        senal = true;
        if (temporizador.isActive()) temporizador.start(0);
    }
};

QCoro::Task<int> grabar(corro::GrabadoraNativa& grabadora, double segundos, Fin& fin) {
    const double cpuAntes = segundosCpu();
    QElapsedTimer reloj;
    reloj.start();
    try {
        co_await grabadora.empezar(QUuid::createUuid());
    } catch (const corro::FalloCaptura& fallo) {
        std::fprintf(stderr, "grabacion: no se pudo empezar: %s\n", fallo.what());
        co_return 1;
    }
    if (!fin.senal) {
        fin.temporizador.setSingleShot(true);
        fin.temporizador.start(std::chrono::milliseconds(static_cast<qint64>(segundos * 1000)));
        co_await fin.temporizador;
    }
    const QList<corro::Trozo> trozos = co_await grabadora.parar();
    const double grabado = static_cast<double>(reloj.elapsed()) / 1000;
    for (const corro::Trozo& trozo : trozos) std::printf("%s\n", qPrintable(trozo.archivo.toLocalFile()));
    std::printf("cpu_segundos_por_minuto: %.4f\n", (segundosCpu() - cpuAntes) * 60 / grabado);
    std::printf("frames_perdidos: %lld\n", static_cast<long long>(grabadora.framesPerdidos()));
    std::printf("origen_ns: %lld\n", static_cast<long long>(grabadora.origenNs()));
    co_return 0;
}

QCoro::Task<void> grabarYSalir(corro::GrabadoraNativa& grabadora, double segundos, Fin& fin, int& salida) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));  // once the event loop runs
    salida = co_await grabar(grabadora, segundos, fin);
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser linea;
    linea.addHelpOption();
    linea.addOption({QStringLiteral("carpeta"), QStringLiteral("Where the meeting's folder goes."), QStringLiteral("DIR")});
    linea.addOption({QStringLiteral("segundos"), QStringLiteral("How long to record."), QStringLiteral("N")});
    linea.addOption({QStringLiteral("trozo"), QStringLiteral("Chunk length in seconds."), QStringLiteral("S"),
                     QStringLiteral("60")});
    linea.process(app);
    bool segundosBien = false;
    bool trozoBien = false;
    Opciones opciones{linea.value(QStringLiteral("carpeta")), linea.value(QStringLiteral("segundos")).toDouble(&segundosBien),
                      linea.value(QStringLiteral("trozo")).toDouble(&trozoBien)};
    if (opciones.carpeta.isEmpty() || !segundosBien || !(opciones.segundos > 0) || !trozoBien || !(opciones.trozo > 0)) {
        std::fprintf(stderr, "uso: grabacion --carpeta DIR --segundos N [--trozo S]\n");
        return 2;
    }
    if (::pipe2(tuberiaSenal, O_CLOEXEC) != 0) return 1;
    Fin fin;
    QSocketNotifier senal(tuberiaSenal[0], QSocketNotifier::Read);
    QObject::connect(&senal, &QSocketNotifier::activated, &fin.temporizador, [&fin] { fin.alSenal(); });
    std::signal(SIGINT, alSenal);
    std::signal(SIGTERM, alSenal);

    // No screenshots are taken: the recorder only grabs the screen when asked to.
    plataforma::PantallaX11 pantalla;
    corro::DormidorReal dormidor;
    corro::RelojSistema reloj;
    corro::GrabadoraNativa grabadora(opciones.carpeta, opciones.trozo, pantalla, dormidor, reloj);
    int salida = 1;
    corro::lanzar(QStringLiteral("grabar"), grabarYSalir(grabadora, opciones.segundos, fin, salida),
                  [](const QString&, std::exception_ptr fallo) {
                      std::fprintf(stderr, "grabacion: %s\n", qPrintable(corro::textoDeFallo(fallo)));
                      QCoreApplication::exit(1);
                  });
    app.exec();
    return salida;
}
