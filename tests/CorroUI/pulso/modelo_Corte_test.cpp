// A real cut: a child process records through the real recorder on the test sound server and is
// killed; a new model taking up the folder at launch goes on with the same meeting and every
// chunk reaches the server.
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroUI/modelo/AppModel.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroCapture/pulso/GrabadoraDePrueba.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace corro;
using namespace std::chrono_literals;

namespace {

// Set in the child's environment to the meeting it records.
constexpr auto variableHijo = "TERTULIO_PRUEBA_CORTE_REUNION";

// The audio chunks in a meeting's folder, by name, with their contents.
std::map<QString, QByteArray> trozosEn(const QString& carpeta) {
    std::map<QString, QByteArray> trozos;
    for (const QString& nombre : QDir(carpeta).entryList({QStringLiteral("*.aac")}, QDir::Files)) {
        QFile f(carpeta + u'/' + nombre);
        if (f.open(QIODevice::ReadOnly)) trozos.emplace(nombre, f.readAll());
    }
    return trozos;
}

qint64 mayorIndice(const std::map<QString, QByteArray>& trozos, Pista pista) {
    qint64 mayor = -1;
    for (const auto& [nombre, datos] : trozos) {
        if (const auto leido = NombreTrozo::leer(nombre); leido && leido->pista == pista) mayor = std::max(mayor, leido->indice);
    }
    return mayor;
}

// Not a test of its own: the child of the next one, recording until it is killed.
TEST(ModeloCorte, HijoQueGraba) {
    const QByteArray reunion = qgetenv(variableHijo);
    if (reunion.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    pruebas::SinPantalla pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    GrabadoraNativa grabadora(plataforma::CarpetasXdg::trozos(), 1.0, pantalla, dormidor, reloj);
    grabadora.alTrozoListo = [](const Trozo& t) {
        std::printf("trozo %s\n", qPrintable(t.id()));
        std::fflush(stdout);
    };
    pruebas::esperar(grabadora.empezar(QUuid::fromString(QString::fromLatin1(reunion))));
    pruebas::esperarQue([] { return false; }, 120s);
    ADD_FAILURE() << "nadie ha matado al hijo";
}

TEST(ModeloCorte, UnaGrabacionMatadaSeReanudaEnteraAlAbrir) {
    pruebas::SinSonidoAlTerminar callados;
    pruebas::Tono altavoz(QStringLiteral("altavoz"), 440, 0.5);
    pruebas::Tono micro(QStringLiteral("microfuente"), 1000, 0.3);
    pruebas::HogarTemporal hogar;
    const QUuid id = QUuid::createUuid();
    const QString carpeta = NombreTrozo::carpeta(id, plataforma::CarpetasXdg::trozos());

    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(variableHijo), id.toString());
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ModeloCorte.HijoQueGraba")});
    ASSERT_TRUE(hijo.waitForStarted());
    QByteArray anunciados;
    const bool bastante = pruebas::esperarQue(
        [&] {
            anunciados += hijo.readAllStandardOutput();
            return anunciados.count("-MIC-") + anunciados.count("-mic-") >= 3 &&
                   anunciados.count("-SISTEMA-") + anunciados.count("-sistema-") >= 3;
        },
        40s);
    ::kill(pid_t(hijo.processId()), SIGKILL);
    ASSERT_TRUE(hijo.waitForFinished(10000));
    ASSERT_TRUE(bastante) << anunciados.toStdString();
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);

    // What the cut left: the mark of a recording in progress, and its chunks.
    ASSERT_TRUE(QFile::exists(carpeta + QStringLiteral("/grabando")));
    const std::map<QString, QByteArray> antes = trozosEn(carpeta);
    const qint64 ultimoMic = mayorIndice(antes, Pista::mic);
    const qint64 ultimoSistema = mayorIndice(antes, Pista::sistema);
    ASSERT_GE(ultimoMic, 2);
    ASSERT_GE(ultimoSistema, 2);

    // The next launch.
    pruebas::SinPantalla pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    auto grabadora = std::make_shared<GrabadoraNativa>(plataforma::CarpetasXdg::trozos(), 1.0, pantalla, dormidor, reloj);
    auto preferencias = std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    // The audio stays, so that every chunk can be checked against the server at the end.
    preferencias->poner(QLatin1String(AppModel::claveBorrarAudio), false);
    auto nube = std::make_shared<pruebas::NubePrueba>();
    Dependencias d;
    d.grabadora = grabadora;
    d.nube = nube;
    const auto enListas = [](const std::map<QUuid, std::vector<Trozo>>& porReunion) {
        AudioGuardado::PorReunion r;
        for (const auto& [reunion, trozos] : porReunion) r.emplace(reunion, QList<Trozo>(trozos.begin(), trozos.end()));
        return r;
    };
    AudioGuardado audio;
    audio.sinCerrar = [grabadora, enListas] { return enListas(grabadora->sinCerrar()); };
    audio.cerradasSinActa = [grabadora, enListas] { return enListas(grabadora->cerradasSinActa()); };
    audio.marcarCerrada = [grabadora](QUuid r) { grabadora->marcarCerrada(r); };
    audio.marcarLista = [grabadora](QUuid r) { grabadora->marcarLista(r); };
    audio.borrar = [grabadora](QList<Trozo> t) { grabadora->borrar({t.begin(), t.end()}); };
    audio.capturas = [grabadora](QUuid r) { return grabadora->capturasGuardadas(r); };
    d.audio = audio;
    AppModel modelo(d, preferencias);
    modelo.intervaloProcesado = 10ms;

    modelo.alAbrir();
    ASSERT_TRUE(modelo.enCurso());
    EXPECT_EQ(modelo.enCurso()->id(), id);
    EXPECT_EQ(modelo.enCurso()->fase().tipo(), FaseReunion::Tipo::grabando);
    EXPECT_GT(modelo.segundosAntesDelCorte, 2.0);
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo.grabando(); }, 20s));
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/grabando")));
    // Two more chunks of each track after the restart.
    ASSERT_TRUE(pruebas::esperarQue(
        [&] {
            const auto ahora = trozosEn(carpeta);
            return mayorIndice(ahora, Pista::mic) >= ultimoMic + 2 && mayorIndice(ahora, Pista::sistema) >= ultimoSistema + 2;
        },
        20s));

    pruebas::esperar(modelo.terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !modelo.enCurso(); }, 20s));
    ASSERT_EQ(modelo.reuniones().size(), 1);
    EXPECT_EQ(modelo.reuniones()[0].id(), id);
    EXPECT_EQ(modelo.reuniones()[0].fase().tipo(), FaseReunion::Tipo::lista);

    // Every chunk holding audio, from before and after the cut, reached the server; what the
    // killed recorder wrote is untouched, and the numbering went on after it.
    const std::map<QString, QByteArray> despues = trozosEn(carpeta);
    for (const auto& [nombre, datos] : antes) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(despues.contains(nombre));
        EXPECT_EQ(despues.at(nombre), datos);
    }
    int conAudio = 0;
    for (const auto& [nombre, datos] : despues) {
        SCOPED_TRACE(nombre.toStdString());
        const auto segundos = Rescate::duracion(carpeta + u'/' + nombre);
        if (!segundos || *segundos <= 0) continue;
        ++conAudio;
        const auto leido = NombreTrozo::leer(nombre);
        ASSERT_TRUE(leido);
        EXPECT_TRUE(nube->subidos.contains(Trozo{id, leido->pista, leido->indice, {}, 0, false}.id()));
        EXPECT_TRUE(QFile::exists(carpeta + u'/' + nombre + QStringLiteral(".subido")));
    }
    EXPECT_GE(conAudio, int(antes.size()) + 2);
    EXPECT_TRUE(nube->cerradas.contains(id));
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/grabando")));
}

}  // namespace
