// The program itself, started as the user starts it: what shows at launch, a second launch, the
// demo switch and the end through SIGTERM.
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/ServicioParado.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <gtest/gtest.h>

namespace {

using pruebas::ProgramaReal;

const QString kTitulo = QStringLiteral("^Tertulio$");

class Programa : public ::testing::Test {
protected:
    void configurado() {
        plataforma::Preferencias p(plataforma::CarpetasXdg::preferencias());
        p.poner(QStringLiteral("corro.arranque.terminado"), true);
        ASSERT_TRUE(p.sincronizar());
    }

    pruebas::HogarTemporal hogar;
};

TEST_F(Programa, ElPrimerArranqueAbreElPanel) {
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    EXPECT_TRUE(p.esperarVentana(kTitulo, {484, 704}));
    EXPECT_TRUE(p.terminar());
}

TEST_F(Programa, SinNadaPendienteSoloElOrbe) {
    for (const QStringList& argumentos : {QStringList{}, QStringList{QStringLiteral("--demo")}}) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        configurado();
        ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
        ASSERT_TRUE(p.arrancar(argumentos));
        EXPECT_TRUE(p.esperarVentana(kTitulo, {76, 76}));
        EXPECT_TRUE(p.terminar());
    }
}

TEST_F(Programa, ElSegundoArranqueAbreElPrimeroYSeVa) {
    configurado();
    ProgramaReal primero(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(primero.arrancar());
    ASSERT_TRUE(primero.esperarVentana(kTitulo, {76, 76}));
    ProgramaReal segundo(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(segundo.arrancar());
    ASSERT_TRUE(segundo.proceso().waitForFinished(20'000));
    EXPECT_EQ(segundo.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo.proceso().exitCode(), 0);
    EXPECT_TRUE(primero.esperarVentana(kTitulo, {484, 704}));
    EXPECT_EQ(ProgramaReal::copiasEnMarcha(QStringLiteral(TERTULIO_PROGRAMA)).size(), 1);
    EXPECT_TRUE(primero.terminar());
}

TEST_F(Programa, SigtermTerminaPorSuCamino) {
    configurado();
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(p.arrancar());
    ASSERT_TRUE(p.esperarVentana(kTitulo, {76, 76}));
    ASSERT_TRUE(p.terminar());
    // Ended by its own path, not killed by the signal.
    EXPECT_EQ(p.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.proceso().exitCode(), 0);
    // Once it is gone, a new launch is the first again.
    ProgramaReal otro(QStringLiteral(TERTULIO_PROGRAMA));
    ASSERT_TRUE(otro.arrancar());
    EXPECT_TRUE(otro.esperarVentana(kTitulo, {76, 76}));
    EXPECT_TRUE(otro.terminar());
}

// Started while the keyring does not answer (its daemon stopped with SIGSTOP), with a server
// configured, so that the account reads its session from the keyring at start: the orb is shown
// and answers a click by opening the panel, all while the keyring stays stopped.
TEST_F(Programa, ArrancaYContestaConElLlaveroParado) {
    configurado();
    const qint64 llavero = pruebas::ServicioParado::duenoEnBus(QStringLiteral("org.freedesktop.secrets"));
    ASSERT_GT(llavero, 0);
    pruebas::ServicioParado parado(llavero);
    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    // Nothing listens there: the keyring is all the account waits for.
    p.ponerVariable(QStringLiteral("TERTULIO_API"), QStringLiteral("http://127.0.0.1:9/api/app"));
    ASSERT_TRUE(p.arrancar());
    const std::optional<pruebas::VentanaX> orbe = p.esperarVentana(kTitulo, {76, 76});
    ASSERT_TRUE(orbe);
    ASSERT_TRUE(ProgramaReal::clic(*orbe, QPoint(orbe->geometria.width() / 2, orbe->geometria.height() / 2)));
    EXPECT_TRUE(p.esperarVentana(kTitulo, {484, 704}));
    parado.reanudar();
    EXPECT_TRUE(p.terminar());
}

}  // namespace
