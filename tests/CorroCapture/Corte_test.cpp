#include "AudioDePrueba.h"

#include "CorroCapture/almacen/Carpetas.h"
#include "CorroCapture/almacen/LectorAdts.h"
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCapture/audio/DosPistas.h"
#include "CorroCapture/audio/RelojAnfitrion.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

using namespace corro;

namespace {

const char* const variableHijo = "TERTULIO_PRUEBA_CORTE";
const char* const variableTrozo = "TERTULIO_PRUEBA_CORTE_TROZO";

// Run only as the child of the tests below: records a tone in real time, in 10 ms buffers, in
// chunks of TERTULIO_PRUEBA_CORTE_TROZO seconds (60 by default), until it is killed. After every
// writer tick it prints how many buffers had been fed by then, and "T" as each chunk closes.
TEST(EscritorCortado, Hijo) {
    const QByteArray reunion = qgetenv(variableHijo);
    if (reunion.isEmpty()) GTEST_SKIP() << "only run by the other EscritorCortado tests";
    const QString carpeta = NombreTrozo::carpeta(QUuid::fromString(QString::fromLatin1(reunion)), Carpetas::trozos());
    ASSERT_TRUE(QDir().mkpath(carpeta));
    bool leido = false;
    const double trozo = qEnvironmentVariable(variableTrozo).toDouble(&leido);
    DosPistas escritor(DosPistas::Grabar{QUuid::fromString(QString::fromLatin1(reunion)), carpeta, leido ? trozo : 60, 0,
                                         [](const Trozo&) {
                                             std::printf("T\n");
                                             std::fflush(stdout);
                                         }});
    std::atomic<int> alimentados{0};
    escritor.fijarAlNivel([&](const NivelesPistas&) {
        std::printf("%d\n", alimentados.load());
        std::fflush(stdout);
    });
    const std::int64_t origen = relojAnfitrionNs();
    auto mic = std::make_shared<Entrada>(origen, 48000, Entrada::Mezcla::primero);
    escritor.entregar(Pista::mic, mic);
    escritor.arrancar();
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) {
        std::this_thread::sleep_until(inicio + std::chrono::milliseconds(10 * (i + 1)));
        const auto bloque = pruebas::tono(440, 0.3F, 48000, 480, 480LL * i);
        mic->recibirEntrelazado(bloque.data(), 1, 480, origen + 10'000'000LL * i);
        alimentados = i + 1;
    }
    FAIL() << "never killed";
}

// Starts the recording child above for `reunion`, with chunks of `trozo` seconds when given.
void arrancarHijo(QProcess& hijo, const QUuid& reunion, std::optional<double> trozo = std::nullopt) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(variableHijo), reunion.toString(QUuid::WithoutBraces));
    if (trozo) entorno.insert(QString::fromLatin1(variableTrozo), QString::number(*trozo));
    hijo.setProcessEnvironment(entorno);
    hijo.setProgram(QCoreApplication::applicationFilePath());
    hijo.setArguments({QStringLiteral("--gtest_filter=EscritorCortado.Hijo")});
    hijo.setProcessChannelMode(QProcess::SeparateChannels);
    hijo.start();
    ASSERT_TRUE(hijo.waitForStarted());
}

TEST(EscritorCortado, UnaMuerteDejaElTrozoLegible) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer loses track of the process after it forks a child and then reports races
    // in every later test; this test is about the file on disk, not about threads.
    GTEST_SKIP() << "forks a child";
#endif
    pruebas::HogarTemporal hogar;
    const QUuid reunion = QUuid::createUuid();
    QProcess hijo;
    arrancarHijo(hijo, reunion);

    // Kill it right after a tick 2.5 s into the recording, in the middle of its first chunk.
    int alimentados = 0;
    QByteArray resto;
    while (alimentados < 250 && hijo.state() == QProcess::Running) {
        hijo.waitForReadyRead(1000);
        resto += hijo.readAllStandardOutput();
        for (qsizetype fin; (fin = resto.indexOf('\n')) >= 0; resto.remove(0, fin + 1)) {
            alimentados = std::max(alimentados, resto.left(fin).toInt());
        }
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(hijo.processId()), SIGKILL), 0);
    ASSERT_TRUE(hijo.waitForFinished(10000));
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);
    const double drenado = alimentados / 100.0;  // what that tick had taken from the ring

    const QString ruta = NombreTrozo::carpeta(reunion, Carpetas::trozos()) + QStringLiteral("/mic-0000.aac");
    const auto audio = pruebas::decodificar(ruta);
    EXPECT_EQ(audio.frecuencia, 16000);
    const double decodificado = static_cast<double>(audio.muestras.size()) / 16000 - 1024.0 / 16000;
    // Everything the last tick handed to the encoder is on disk but what the encoder still holds:
    // its look-ahead and the frame not yet complete, at most three frames of 64 ms. With ticks
    // every 0.1 s a kill therefore loses at most about 0.3 s.
    EXPECT_GT(decodificado, drenado - 0.2) << "drained " << drenado;

    const auto pendientes = Rescate::pendientes(Carpetas::trozos(), std::nullopt);
    ASSERT_EQ(pendientes.size(), 1U);
    EXPECT_EQ(pendientes[0].archivo.toLocalFile(), ruta);
    EXPECT_EQ(pendientes[0].reunion, reunion);
    const auto leido = LectorAdts::leer(ruta);
    ASSERT_TRUE(leido.has_value());
    EXPECT_DOUBLE_EQ(pendientes[0].segundos, leido->segundos());
    EXPECT_NEAR(pendientes[0].segundos, decodificado, 1024.0 / 16000);
}

// A kill right as a chunk closes, at fixed instants from 0 to 40 ms after it, leaves no empty
// chunk file: the next chunk's file appears only with its first frame, so every chunk file on
// disk holds audio and is offered for upload.
TEST(EscritorCortado, UnaMuerteEnUnCorteNoDejaTrozosVacios) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "forks a child";
#endif
    for (const int retraso : {0, 0, 0, 1, 2, 5, 10, 40}) {
        SCOPED_TRACE(retraso);
        pruebas::HogarTemporal hogar;
        const QUuid reunion = QUuid::createUuid();
        QProcess hijo;
        arrancarHijo(hijo, reunion, 0.3);
        int cerrados = 0;
        QByteArray resto;
        while (cerrados < 2 && hijo.state() == QProcess::Running) {
            hijo.waitForReadyRead(1000);
            resto += hijo.readAllStandardOutput();
            for (qsizetype fin; (fin = resto.indexOf('\n')) >= 0; resto.remove(0, fin + 1)) {
                if (resto.left(fin) == "T") ++cerrados;
            }
        }
        ASSERT_EQ(cerrados, 2);
        if (retraso > 0) std::this_thread::sleep_for(std::chrono::milliseconds(retraso));
        ASSERT_EQ(::kill(static_cast<pid_t>(hijo.processId()), SIGKILL), 0);
        ASSERT_TRUE(hijo.waitForFinished(10000));

        const QString carpeta = NombreTrozo::carpeta(reunion, Carpetas::trozos());
        int archivos = 0;
        for (const QFileInfo& archivo : QDir(carpeta).entryInfoList(QDir::Files)) {
            if (!NombreTrozo::leer(archivo.fileName())) continue;
            ++archivos;
            EXPECT_GT(archivo.size(), 0) << archivo.fileName().toStdString();
        }
        EXPECT_GE(archivos, 2);
        EXPECT_EQ(Rescate::pendientes(Carpetas::trozos(), std::nullopt).size(), static_cast<std::size_t>(archivos));
    }
}

}  // namespace
