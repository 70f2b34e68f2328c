// The global shortcut of the real program when another program of the desktop already holds
// part of the combination: the program says so on its log and lets go of the variants it got.
#include "tests/fixtures/ClienteX.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ProgramaReal.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <gtest/gtest.h>

namespace {

using pruebas::ClienteX;
using pruebas::ProgramaReal;

TEST(AtajoReal, UnAtajoRechazadoNoDejaNadaCogido) {
    pruebas::HogarTemporal hogar;
    plataforma::Preferencias preferencias(plataforma::CarpetasXdg::preferencias());
    preferencias.poner(QStringLiteral("corro.arranque.terminado"), true);
    ASSERT_TRUE(preferencias.sincronizar());

    // Ctrl+Alt+Super+C, and the same with Caps Lock, Num Lock (Mod2 here) or both.
    const quint16 atajo = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    const QList<quint16> variantes{atajo, quint16(atajo | XCB_MOD_MASK_LOCK), quint16(atajo | XCB_MOD_MASK_2),
                                   quint16(atajo | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)};
    // The other program holds only the last variant: the program is granted the others first and
    // learns of the refusal after.
    auto otro = std::make_unique<ClienteX>();
    ASSERT_TRUE(otro->valido());
    ASSERT_TRUE(otro->coger(variantes.last()));

    ProgramaReal p(QStringLiteral(TERTULIO_PROGRAMA));
    p.proceso().setProcessChannelMode(QProcess::SeparateChannels);
    p.ponerVariable(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tertulio.atajo.info=true"));
    ASSERT_TRUE(p.arrancar());
    QByteArray registro;
    const bool dicho = pruebas::esperarQue(
        [&] {
            registro += p.proceso().readAllStandardError();
            return registro.contains("el atajo global está cogido por otro programa");
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(dicho) << registro.toStdString();
    ASSERT_TRUE(p.esperarVentana(QStringLiteral("^Tertulio$"), QSize(76, 76)));

    // The other program goes away; a third one can take every variant while ours still runs.
    otro.reset();
    ClienteX tercero;
    ASSERT_TRUE(tercero.valido());
    for (quint16 mods : variantes) EXPECT_TRUE(tercero.coger(mods)) << "modificadores " << mods;
    EXPECT_EQ(p.proceso().state(), QProcess::Running);
    EXPECT_TRUE(p.terminar());
}

}  // namespace
