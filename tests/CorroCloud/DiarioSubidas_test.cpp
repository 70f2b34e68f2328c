#include "TrozosPrueba.h"

#include "CorroCloud/CarpetaReunion.h"
#include "CorroCloud/DiarioSubidas.h"
#include "CorroCore/json/Primitivas.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Modo.h"

#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <thread>

using namespace corro;
using namespace pruebas;

namespace {

struct Diario {
    HogarTemporal hogar;
    DiarioSubidas diario{DiarioSubidas::carpetaPorDefecto(), plataforma::CarpetasXdg::trozos()};
    QUuid reunion = QUuid::createUuid();

    Trozo trozo(Pista pista, qint64 indice, bool subido) const {
        return {reunion, pista, indice, QUrl::fromLocalFile(QStringLiteral("/tmp/%1-%2.aac").arg(texto(pista)).arg(indice)), 60.0,
                subido};
    }
    QJsonObject archivoJson() const {
        QFile f(diario.archivo(reunion));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
};

TEST(DiarioSubidas, CuentasPorPistaConYSinRechazosDelTope) {
    Diario d;
    EXPECT_TRUE(d.diario.cuentas(d.reunion).isEmpty()) << "no journal file";
    d.diario.apuntar(d.trozo(Pista::mic, 0, true));
    d.diario.apuntar(d.trozo(Pista::mic, 1, false));
    d.diario.apuntar(d.trozo(Pista::mic, 3, true));

    const QMap<QString, qint64> sinRechazos{{QStringLiteral("mic"), 4}};
    EXPECT_EQ(d.diario.cuentas(d.reunion), sinRechazos);

    d.diario.cambiar(d.reunion, [&](DiarioSubidas::Entrada& e) { e.fueraDelTope = QSet<QString>{d.trozo(Pista::mic, 5, false).id()}; });
    const QMap<QString, qint64> conRechazos{{QStringLiteral("mic"), 1}};
    EXPECT_EQ(d.diario.cuentas(d.reunion), conRechazos);

    d.diario.cambiar(d.reunion, [](DiarioSubidas::Entrada& e) { e.fueraDelTope->clear(); });
    EXPECT_EQ(d.diario.cuentas(d.reunion), sinRechazos) << "an empty set counts as absent";
    EXPECT_EQ(d.archivoJson().value(QStringLiteral("fueraDelTope")), QJsonValue(QJsonArray{})) << "but stays in the file";

    d.diario.apuntar(d.trozo(Pista::sistema, 0, false));
    const QMap<QString, qint64> ambas{{QStringLiteral("mic"), 4}, {QStringLiteral("sistema"), 1}};
    EXPECT_EQ(d.diario.cuentas(d.reunion), ambas);
}

TEST(DiarioSubidas, ApuntarReemplazaSinDesmarcarLoSubido) {
    Diario d;
    d.diario.apuntar(d.trozo(Pista::sistema, 2, true));
    Trozo otraVez = d.trozo(Pista::sistema, 2, false);
    otraVez.archivo = QUrl::fromLocalFile(QStringLiteral("/tmp/nuevo.aac"));
    otraVez.segundos = 12.5;
    d.diario.apuntar(otraVez);
    otraVez.subido = true;
    EXPECT_EQ(d.diario.leer(d.reunion).trozos, QList<Trozo>{otraVez});
    EXPECT_EQ(d.diario.trozo(d.reunion, Pista::sistema, 2), otraVez);
    EXPECT_EQ(d.diario.trozo(d.reunion, Pista::mic, 2), std::nullopt);

    const QUrl uno = QUrl::fromLocalFile(QStringLiteral("/tmp/capturas.shot-01.png"));
    const QUrl dos = QUrl::fromLocalFile(QStringLiteral("/tmp/capturas.shot-02.png"));
    d.diario.apuntar(DiarioSubidas::Captura{1, uno, 30.0, true}, d.reunion);
    d.diario.apuntar(DiarioSubidas::Captura{1, dos, 31.0, false}, d.reunion);
    EXPECT_EQ(d.diario.leer(d.reunion).capturas, (QList<DiarioSubidas::Captura>{{1, dos, 31.0, true}}));
}

TEST(DiarioSubidas, FicheroPrivadoConElNombreEnMinusculas) {
    Diario d;
    d.diario.apuntar(d.trozo(Pista::mic, 0, false));
    const QString nombre = d.reunion.toString(QUuid::WithoutBraces).toLower() + QStringLiteral(".json");
    EXPECT_EQ(QFileInfo(d.diario.archivo(d.reunion)).fileName(), nombre);
    EXPECT_EQ(modo(d.diario.carpeta()), 0700U);
    EXPECT_EQ(modo(d.diario.archivo(d.reunion)), 0600U);
    const QJsonObject guardado = d.archivoJson();
    EXPECT_EQ(guardado.value(QStringLiteral("trozos"))[0][QStringLiteral("reunion")].toString(), json::textoUuid(d.reunion));
    EXPECT_FALSE(guardado.contains(QStringLiteral("fueraDelTope")));
    EXPECT_EQ(guardado.value(QStringLiteral("cerrada")), QJsonValue(false));

    d.diario.olvidar(d.reunion);
    EXPECT_FALSE(QFile::exists(d.diario.archivo(d.reunion)));
    d.diario.olvidar(d.reunion);  // nothing left to delete: no failure
    EXPECT_EQ(d.diario.leer(d.reunion), DiarioSubidas::Entrada{});
}

TEST(DiarioSubidas, UnDiarioDanadoSeApartaYSeRehaceDesdeLaGrabacion) {
    const QByteArray danados[]{"esto no es JSON", R"({"trozos": 3, "capturas": [], "cerrada": false})",
                               R"({"trozos": [{"reunion": "x"}], "capturas": [], "cerrada": false})", ""};
    for (const QByteArray& danado : danados) {
        SCOPED_TRACE(danado.toStdString());
        Diario d;
        const Trozo mic0 = escribirTrozo(d.reunion, Pista::mic, 0, adts(125), true);
        const Trozo mic1 = escribirTrozo(d.reunion, Pista::mic, 1, adts(250));
        const Trozo sis0 = escribirTrozo(d.reunion, Pista::sistema, 0, adts(125), true);
        escribirTrozo(d.reunion, Pista::sistema, 1, QByteArray("no es audio"));  // unreadable: left out
        QFile(carpetaDeReunion(d.reunion) + QStringLiteral("/notas.txt")).open(QIODevice::WriteOnly);
        QFile cerrada(carpetaDeReunion(d.reunion) + QStringLiteral("/cerrada"));
        cerrada.open(QIODevice::WriteOnly);
        cerrada.close();

        plataforma::CarpetasXdg::crearPrivada(d.diario.carpeta());
        QFile fichero(d.diario.archivo(d.reunion));
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.write(danado);
        fichero.close();

        const QMap<QString, qint64> esperadas{{QStringLiteral("mic"), 2}, {QStringLiteral("sistema"), 1}};
        EXPECT_EQ(d.diario.cuentas(d.reunion), esperadas);
        const DiarioSubidas::Entrada entrada = d.diario.leer(d.reunion);
        EXPECT_TRUE(entrada.cerrada);
        ASSERT_EQ(entrada.trozos.size(), 3);
        EXPECT_EQ(entrada.trozos[0], (Trozo{d.reunion, Pista::mic, 0, mic0.archivo, 8.0, true}));
        EXPECT_EQ(entrada.trozos[1], (Trozo{d.reunion, Pista::mic, 1, mic1.archivo, 16.0, false}));
        EXPECT_EQ(entrada.trozos[2], (Trozo{d.reunion, Pista::sistema, 0, sis0.archivo, 8.0, true}));

        // The damaged file is kept aside, byte for byte.
        const QStringList apartados = QDir(d.diario.carpeta()).entryList({QStringLiteral("*.danado-*")}, QDir::Files);
        ASSERT_EQ(apartados.size(), 1);
        QFile apartado(d.diario.carpeta() + QLatin1Char('/') + apartados.front());
        ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
        EXPECT_EQ(apartado.readAll(), danado);

        // A later change adds to the rebuilt entry instead of replacing it.
        d.diario.apuntar(d.trozo(Pista::mic, 2, false));
        EXPECT_EQ(d.diario.leer(d.reunion).trozos.size(), 4);
    }
}

TEST(DiarioSubidas, DosEscritoresALaVezNoSePisan) {
    Diario d;
    constexpr int porHilo = 150;
    auto escribir = [&](Pista pista) {
        for (int i = 0; i < porHilo; ++i) d.diario.apuntar(d.trozo(pista, i, i % 2 == 0));
    };
    std::thread uno(escribir, Pista::mic);
    std::thread otro(escribir, Pista::sistema);
    std::thread lector([&] {
        for (int i = 0; i < porHilo; ++i) (void)d.diario.cuentas(d.reunion);
    });
    uno.join();
    otro.join();
    lector.join();
    EXPECT_EQ(d.diario.leer(d.reunion).trozos.size(), 2 * porHilo);
    const QMap<QString, qint64> esperadas{{QStringLiteral("mic"), porHilo}, {QStringLiteral("sistema"), porHilo}};
    EXPECT_EQ(d.diario.cuentas(d.reunion), esperadas);
}

TEST(CarpetaReunion, NombresDeTrozo) {
    struct Caso {
        const char* nombre;
        std::optional<std::pair<Pista, qint64>> esperado;
    };
    const Caso casos[]{
        {"mic-0007.aac", std::pair(Pista::mic, qint64(7))},
        {"sistema-0000.aac", std::pair(Pista::sistema, qint64(0))},
        {"mic-007.aac", std::nullopt},        {"mic-00007.aac", std::nullopt}, {"Mic-0001.aac", std::nullopt},
        {"mic-0001.AAC", std::nullopt},       {"mic-0001.aac.subido", std::nullopt}, {"mic-00a1.aac", std::nullopt},
        {"otra-mic-0001.aac", std::nullopt},  {"mic_0001.aac", std::nullopt}, {"mic-１２３４.aac", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(CarpetaReunion::leerNombre(QString::fromUtf8(caso.nombre)), caso.esperado);
    }
}

TEST(CarpetaReunion, SoloAceptaTrozosDeSuPropiaCarpeta) {
    HogarTemporal hogar;
    const QUuid reunion = QUuid::createUuid();
    const Trozo trozo = escribirTrozo(reunion, Pista::mic, 0);
    const Trozo ajeno = escribirTrozo(QUuid::createUuid(), Pista::mic, 0);
    const CarpetaReunion carpeta(plataforma::CarpetasXdg::trozos(), reunion);
    const QString dentro = carpeta.ruta();

    QFile::link(ajeno.archivo.toLocalFile(), dentro + QStringLiteral("/mic-0001.aac"));
    QFile(dentro + QStringLiteral("/notas.aac")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(carpeta.contiene(trozo.archivo));
    EXPECT_FALSE(carpeta.contiene(ajeno.archivo));
    EXPECT_FALSE(carpeta.contiene(QUrl::fromLocalFile(dentro + QStringLiteral("/../") + QFileInfo(dentro).fileName() +
                                                      QStringLiteral("/notas.aac"))));
    EXPECT_FALSE(carpeta.contiene(QUrl::fromLocalFile(dentro + QStringLiteral("/mic-0001.aac")))) << "a link out of the folder";
    EXPECT_FALSE(carpeta.contiene(QUrl::fromLocalFile(dentro + QStringLiteral("/mic-0009.aac")))) << "missing";
    EXPECT_FALSE(carpeta.contiene(QUrl(QStringLiteral("https://ejemplo.es/mic-0000.aac"))));
}

TEST(CarpetaReunion, DuracionDeUnTrozoCodificadoDeVerdad) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("mic-0000.aac"));
    QProcess proceso;
    proceso.start(ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                           QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=3"), QStringLiteral("-ar"),
                           QStringLiteral("16000"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-c:a"),
                           QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("adts"), ruta});
    ASSERT_TRUE(proceso.waitForFinished(30000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    const auto segundos = CarpetaReunion::duracionAdts(ruta);
    ASSERT_TRUE(segundos.has_value());
    EXPECT_NEAR(*segundos, 3.0, 0.15);
    EXPECT_EQ(CarpetaReunion::duracionAdts(dir.filePath(QStringLiteral("no-existe.aac"))), std::nullopt);
}

}  // namespace
