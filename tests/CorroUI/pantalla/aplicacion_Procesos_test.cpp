// The program itself, started as the user starts it: what shows at launch, a second launch, the
// demo switch and the end through SIGTERM.
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QProcess>
#include <QSize>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The visible window of `pid` named "Tertulio", as the X server sees it; empty when none shows.
QSize ventanaDe(qint64 pid) {
    QProcess buscar;
    buscar.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                                             QStringLiteral("^Tertulio$"), QStringLiteral("getwindowgeometry"),
                                             QStringLiteral("--shell")});
    if (!buscar.waitForFinished(5000)) return {};
    QSize t;
    for (const QByteArray& linea : buscar.readAllStandardOutput().split('\n')) {
        if (linea.startsWith("WIDTH=")) t.setWidth(linea.mid(6).toInt());
        if (linea.startsWith("HEIGHT=")) t.setHeight(linea.mid(7).toInt());
    }
    return t;
}

class Programa : public ::testing::Test {
protected:
    void configurado() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
    }
    void arrancar(QProcess& p, QStringList argumentos = {}) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(TERTULIO_PROGRAMA), argumentos);
        ASSERT_TRUE(p.waitForStarted());
    }
    bool esperarVentana(const QProcess& p, QSize tamano) {
        return pruebas::esperarQue([&] { return ventanaDe(p.processId()) == tamano; }, std::chrono::seconds(20));
    }
    void terminar(QProcess& p) {
        ::kill(pid_t(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(20'000));
    }

    pruebas::HogarTemporal hogar;
};

TEST_F(Programa, ElPrimerArranqueAbreElPanel) {
    QProcess p;
    arrancar(p);
    EXPECT_TRUE(esperarVentana(p, {484, 704})) << ventanaDe(p.processId()).width();
    terminar(p);
}

TEST_F(Programa, SinNadaPendienteSoloElOrbe) {
    for (const QStringList& argumentos : {QStringList{}, QStringList{QStringLiteral("--demo")}}) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        configurado();
        QProcess p;
        arrancar(p, argumentos);
        EXPECT_TRUE(esperarVentana(p, {76, 76}));
        terminar(p);
    }
}

TEST_F(Programa, ElSegundoArranqueAbreElPrimeroYSeVa) {
    configurado();
    QProcess primero;
    arrancar(primero);
    ASSERT_TRUE(esperarVentana(primero, {76, 76}));
    QProcess segundo;
    arrancar(segundo);
    ASSERT_TRUE(segundo.waitForFinished(20'000));
    EXPECT_EQ(segundo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo.exitCode(), 0);
    EXPECT_TRUE(esperarVentana(primero, {484, 704}));
    terminar(primero);
}

TEST_F(Programa, SigtermTerminaPorSuCamino) {
    configurado();
    QProcess p;
    arrancar(p);
    ASSERT_TRUE(esperarVentana(p, {76, 76}));
    terminar(p);
    // Ended by its own path, not killed by the signal.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // Once it is gone, a new launch is the first again.
    QProcess otro;
    arrancar(otro);
    EXPECT_TRUE(esperarVentana(otro, {76, 76}));
    terminar(otro);
}

}  // namespace
