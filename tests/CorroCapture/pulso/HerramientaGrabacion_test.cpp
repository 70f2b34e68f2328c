#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroCapture/pulso/HerramientaGrabacion.h"

#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

// The recording tool records both tracks for the time asked, lists every chunk it closed (each a
// file in the folder, both tracks numbered from 0) and reports its CPU cost and lost frames.
// Both tracks end at the stop's moment, whatever the server still held for it then, so they
// hold as many chunks and the same length of audio within the aligner's tolerance.
// A SIGTERM stops it early, cleanly, with the same report.
TEST(HerramientaGrabacion, GrabaInformaYParaConUnaSenal) {
    pruebas::SinSonidoAlTerminar sinSonido;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    pruebas::HogarTemporal hogar;
    struct Caso {
        const char* nombre;
        QString segundos;
        bool senal;
        int trozosPorPista;  // at least
    };
    for (const Caso& caso : {Caso{"hasta el final", QStringLiteral("3"), false, 3}, Caso{"con SIGTERM", QStringLiteral("600"), true, 2}}) {
        SCOPED_TRACE(caso.nombre);
        const QString carpeta = hogar.datos() + QStringLiteral("/") + QString::fromUtf8(caso.nombre);
        QProcess proceso;
        pruebas::arrancarGrabacion(proceso, carpeta, caso.segundos, QStringLiteral("1"));
        if (caso.senal) {
            QThread::sleep(3);
            ::kill(static_cast<pid_t>(proceso.processId()), SIGTERM);
        }
        ASSERT_TRUE(proceso.waitForFinished(30000));
        EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();

        const pruebas::SalidaGrabacion salida = pruebas::leerSalidaGrabacion(proceso.readAllStandardOutput());
        ASSERT_TRUE(salida.cpu);
        EXPECT_GT(*salida.cpu, 0);
        EXPECT_EQ(salida.perdidos, 0);
        int mic = 0;
        int sistema = 0;
        std::size_t muestrasMic = 0;
        std::size_t muestrasSistema = 0;
        for (const QString& archivo : salida.archivos) {
            SCOPED_TRACE(archivo.toStdString());
            EXPECT_TRUE(archivo.startsWith(carpeta + QStringLiteral("/")));
            EXPECT_GT(QFileInfo(archivo).size(), 0);
            const QString nombre = QFileInfo(archivo).fileName();
            const std::size_t muestras = pruebas::decodificarConFfmpeg(archivo).size();
            if (nombre.startsWith(QStringLiteral("mic-"))) {
                ++mic;
                muestrasMic += muestras;
            }
            if (nombre.startsWith(QStringLiteral("sistema-"))) {
                ++sistema;
                muestrasSistema += muestras;
            }
        }
        EXPECT_GE(mic, caso.trozosPorPista);
        EXPECT_GE(sistema, caso.trozosPorPista);
        EXPECT_EQ(mic, sistema);
        pruebas::juzgarLargos(muestrasMic, muestrasSistema);
        EXPECT_EQ(mic + sistema, salida.archivos.size());
    }
}

// Without a length, or with a chunk length that is not a positive number, it records nothing.
TEST(HerramientaGrabacion, ArgumentosQueNoSirven) {
    pruebas::HogarTemporal hogar;
    const QStringList casos[] = {
        {QStringLiteral("--carpeta"), hogar.datos()},
        {QStringLiteral("--carpeta"), hogar.datos(), QStringLiteral("--segundos"), QStringLiteral("2"), QStringLiteral("--trozo"), QStringLiteral("0")},
        {QStringLiteral("--segundos"), QStringLiteral("2")},
    };
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        QProcess proceso;
        proceso.start(QStringLiteral(TERTULIO_GRABACION), argumentos);
        ASSERT_TRUE(proceso.waitForFinished(10000));
        EXPECT_EQ(proceso.exitCode(), 2);
        EXPECT_TRUE(proceso.readAllStandardOutput().isEmpty());
    }
    EXPECT_TRUE(QDir(hogar.datos()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
