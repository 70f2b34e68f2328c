#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"

#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCapture/almacen/NombreTrozo.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using corro::NombreTrozo;
using corro::Pista;
using corro::Trozo;

namespace {

// A real AAC chunk of half a second, made by the ffmpeg program.
void escribirTrozo(const QString& ruta) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                            QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("sine=frequency=440:duration=0.5:sample_rate=16000"),
                                            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"),
                                            QStringLiteral("adts"), ruta});
    ASSERT_TRUE(ffmpeg.waitForFinished(10000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

void tocar(const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

// With meeting A recording and meeting B cut off on disk, every listing offers B only; the
// markers written and removed are the store's.
TEST(GrabadoraRescate, OperacionesSobreCarpetasReales) {
    pruebas::Banco banco;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString carpetaB = NombreTrozo::carpeta(b, banco.grabadora.carpeta());
    ASSERT_TRUE(QDir().mkpath(carpetaB));
    tocar(carpetaB + QStringLiteral("/grabando"));
    escribirTrozo(carpetaB + QStringLiteral("/mic-0000.aac"));
    escribirTrozo(carpetaB + QStringLiteral("/sistema-0000.aac"));
    const QDateTime ahora = QDateTime::currentDateTimeUtc();

    pruebas::esperar(banco.grabadora.empezar(a));
    const QString carpetaA = NombreTrozo::carpeta(a, banco.grabadora.carpeta());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !banco.llegados.empty(); }, std::chrono::seconds(10)));

    EXPECT_EQ(banco.grabadora.interrumpidas(), QList<QUuid>{b});
    const QList<Trozo> rescatables = banco.grabadora.rescatables();
    ASSERT_EQ(rescatables.size(), 2);
    for (const Trozo& t : rescatables) EXPECT_EQ(t.reunion, b);
    EXPECT_EQ(banco.grabadora.sinCerrar().size(), 1U);
    EXPECT_TRUE(banco.grabadora.cortadaHaceMenosDe(600, ahora));
    EXPECT_FALSE(banco.grabadora.cortadaHaceMenosDe(600, ahora.addSecs(700)));

    // Uploaded twice: one empty marker, and the chunk is no longer offered.
    banco.grabadora.marcarSubido(rescatables.front());
    banco.grabadora.marcarSubido(rescatables.front());
    EXPECT_EQ(QFileInfo(rescatables.front().archivo.toLocalFile() + QStringLiteral(".subido")).size(), 0);
    EXPECT_EQ(banco.grabadora.rescatables().size(), 1);

    banco.grabadora.marcarCerrada(b);
    EXPECT_TRUE(banco.grabadora.sinCerrar().empty());
    EXPECT_EQ(banco.grabadora.cerradasSinActa().size(), 1U);
    banco.grabadora.marcarLista(b);
    EXPECT_TRUE(banco.grabadora.cerradasSinActa().empty());

    // A meeting without a folder: nothing happens and nothing is created.
    const QUuid sinCarpeta = QUuid::createUuid();
    banco.grabadora.olvidarCorte(sinCarpeta);
    banco.grabadora.marcarCerrada(sinCarpeta);
    EXPECT_FALSE(QDir(NombreTrozo::carpeta(sinCarpeta, banco.grabadora.carpeta())).exists());

    // The user quits: the running recording will not count as cut.
    banco.grabadora.salidaVoluntaria();
    EXPECT_FALSE(QFile::exists(carpetaA + QStringLiteral("/grabando")));
    banco.grabadora.olvidarCorte(b);
    EXPECT_EQ(banco.grabadora.interrumpidas(), QList<QUuid>{});
    EXPECT_FALSE(banco.grabadora.cortadaHaceMenosDe(600, ahora));

    // The others fell silent: noted in the diagnostic log, the system track remounted.
    // The line is written on a thread of its own, which asks the sound server first.
    banco.grabadora.otrosCallados();
    EXPECT_TRUE(pruebas::esperarQue(
        [] {
            QFile diario(corro::Diagnostico::fichero());
            return diario.open(QIODevice::ReadOnly) && diario.readAll().contains("otros callados: tap de nuevo. micro: [");
        },
        std::chrono::seconds(30)));
    pruebas::esperar(banco.grabadora.parar());
    EXPECT_TRUE(banco.grabadora.pistasCaidas().isEmpty());
}

// A resumed meeting numbers each track's new chunks after that track's highest one on disk,
// never below the index asked for.
TEST(GrabadoraRescate, PrimerIndiceLibre) {
    pruebas::SinSonidoAlTerminar sinSonido;
    QTemporaryDir dir;
    tocar(dir.filePath(QStringLiteral("mic-0004.aac")));
    tocar(dir.filePath(QStringLiteral("sistema-0002.aac")));
    tocar(dir.filePath(QStringLiteral("mic-0009.aac.subido")));
    struct Caso {
        QString carpeta;
        qint64 pedido;
        Pista pista;
        qint64 esperado;
    };
    const QString vacia = dir.filePath(QStringLiteral("no"));
    const Caso casos[] = {{dir.path(), 3, Pista::mic, 5}, {dir.path(), 3, Pista::sistema, 3}, {dir.path(), 0, Pista::sistema, 3},
                          {dir.path(), 9, Pista::mic, 9}, {vacia, 3, Pista::mic, 3}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.pedido) + " " + corro::texto(caso.pista).toStdString());
        EXPECT_EQ(corro::GrabadoraNativa::primerIndiceLibre(caso.carpeta, caso.pedido, caso.pista), caso.esperado);
    }

    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    pruebas::Banco banco;
    const QUuid reunion = QUuid::createUuid();
    const QString carpeta = NombreTrozo::carpeta(reunion, banco.grabadora.carpeta());
    ASSERT_TRUE(QDir().mkpath(carpeta));
    escribirTrozo(carpeta + QStringLiteral("/mic-0004.aac"));
    pruebas::esperar(banco.grabadora.empezarDesde(reunion, 3));
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.llegados.size() >= 2; }, std::chrono::seconds(10)));
    const QList<Trozo> trozos = pruebas::esperar(banco.grabadora.parar());
    ASSERT_FALSE(trozos.isEmpty());
    EXPECT_EQ(trozos.front().pista, Pista::mic);
    EXPECT_EQ(trozos.front().indice, 5);
    EXPECT_EQ(trozos.back().pista, Pista::sistema);
    EXPECT_EQ(trozos.back().indice, 3 + std::count_if(trozos.begin(), trozos.end(), [](const Trozo& t) { return t.pista == Pista::sistema; }) - 1);
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/mic-0004.aac")));
}
