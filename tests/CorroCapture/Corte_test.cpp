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
#include <QProcess>

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace corro;

namespace {

const char* const variableHijo = "TERTULIO_PRUEBA_CORTE";

// Run only as the child of the test below: records a tone in real time, in 10 ms buffers, and
// prints how many buffers it has fed after each one, until it is killed.
TEST(EscritorCortado, Hijo) {
    const QByteArray reunion = qgetenv(variableHijo);
    if (reunion.isEmpty()) GTEST_SKIP() << "only run by EscritorCortado.UnaMuerteDejaElTrozoLegible";
    const QString carpeta = NombreTrozo::carpeta(QUuid::fromString(QString::fromLatin1(reunion)), Carpetas::trozos());
    ASSERT_TRUE(QDir().mkpath(carpeta));
    DosPistas escritor(DosPistas::Grabar{QUuid::fromString(QString::fromLatin1(reunion)), carpeta, 60, 0, {}});
    const std::int64_t origen = relojAnfitrionNs();
    auto mic = std::make_shared<Entrada>(origen, 48000, Entrada::Mezcla::primero);
    escritor.entregar(Pista::mic, mic);
    escritor.arrancar();
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) {
        std::this_thread::sleep_until(inicio + std::chrono::milliseconds(10 * (i + 1)));
        const auto bloque = pruebas::tono(440, 0.3F, 48000, 480, 480LL * i);
        mic->recibirEntrelazado(bloque.data(), 1, 480, origen + 10'000'000LL * i);
        std::printf("%d\n", i + 1);
        std::fflush(stdout);
    }
    FAIL() << "never killed";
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
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(variableHijo), reunion.toString(QUuid::WithoutBraces));
    hijo.setProcessEnvironment(entorno);
    hijo.setProgram(QCoreApplication::applicationFilePath());
    hijo.setArguments({QStringLiteral("--gtest_filter=EscritorCortado.Hijo")});
    hijo.setProcessChannelMode(QProcess::SeparateChannels);
    hijo.start();
    ASSERT_TRUE(hijo.waitForStarted());

    // Kill it 2.5 s into the recording, in the middle of its first chunk.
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
    resto += hijo.readAllStandardOutput();
    for (const QByteArray& linea : resto.split('\n')) alimentados = std::max(alimentados, linea.toInt());
    const double fed = alimentados / 100.0;

    const QString ruta = NombreTrozo::carpeta(reunion, Carpetas::trozos()) + QStringLiteral("/mic-0000.aac");
    const auto audio = pruebas::decodificar(ruta);
    EXPECT_EQ(audio.frecuencia, 16000);
    const double decodificado = static_cast<double>(audio.muestras.size()) / 16000 - 1024.0 / 16000;
    // What is not yet on disk: at most one 0.1 s tick not yet drained, the frame the encoder
    // holds back as look-ahead and the part of a frame not yet complete (64 ms each), plus a
    // tick that runs late on a loaded machine.
    EXPECT_GT(decodificado, fed - 0.3) << "fed " << fed;
    EXPECT_LT(decodificado, fed + 0.07) << "fed " << fed;

    const auto pendientes = Rescate::pendientes(Carpetas::trozos(), std::nullopt);
    ASSERT_EQ(pendientes.size(), 1U);
    EXPECT_EQ(pendientes[0].archivo.toLocalFile(), ruta);
    EXPECT_EQ(pendientes[0].reunion, reunion);
    const auto leido = LectorAdts::leer(ruta);
    ASSERT_TRUE(leido.has_value());
    EXPECT_DOUBLE_EQ(pendientes[0].segundos, leido->segundos());
    EXPECT_NEAR(pendientes[0].segundos, decodificado, 1024.0 / 16000);
}

}  // namespace
