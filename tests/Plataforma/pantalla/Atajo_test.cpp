// The global shortcut on the test display: a key press sent through XTest by another program,
// with and without Num Lock, and a combination that another client already holds.
#include "Plataforma/Atajo/AtajoGlobal.h"
#include "tests/fixtures/ClienteX.h"
#include "tests/fixtures/Esperar.h"

#include <QProcess>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

using plataforma::AtajoGlobal;

namespace {

// Presses keys through XTest from another process, as the user's keyboard would.
void teclas(const QString& combinacion) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), combinacion});
    ASSERT_TRUE(xdotool.waitForFinished(10'000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

TEST(AtajoGlobal, UnaPulsacionUnaAccion) {
    struct Caso {
        const char* que;
        QStringList antes;
        QString combinacion;
        int acciones;
    } casos[] = {
        {"el atajo", {}, QStringLiteral("ctrl+alt+super+c"), 1},
        {"con Bloq Num", {QStringLiteral("Num_Lock")}, QStringLiteral("ctrl+alt+super+c"), 1},
        {"con Bloq Mayús", {QStringLiteral("Caps_Lock")}, QStringLiteral("ctrl+alt+super+c"), 1},
        {"sin Super", {}, QStringLiteral("ctrl+alt+c"), 0},
        {"otra tecla", {}, QStringLiteral("ctrl+alt+super+v"), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        int acciones = 0;
        AtajoGlobal atajo;
        ASSERT_TRUE(atajo.registrar([&] { ++acciones; }));
        for (const QString& t : c.antes) teclas(t);
        teclas(c.combinacion);
        // The X server handles requests in order: a later round-trip has seen the press.
        teclas(QStringLiteral("shift"));
        // What should come is waited for however long a busy machine takes; then a short while
        // shows that nothing more comes.
        EXPECT_TRUE(pruebas::esperarQue([&] { return acciones >= c.acciones; }));
        pruebas::esperarQue([&] { return acciones > c.acciones; }, std::chrono::milliseconds(300));
        EXPECT_EQ(acciones, c.acciones);
        for (const QString& t : c.antes) teclas(t);
    }
}

TEST(AtajoGlobal, RegistrarDosVecesCambiaLaAccion) {
    int primera = 0;
    int segunda = 0;
    AtajoGlobal atajo;
    ASSERT_TRUE(atajo.registrar([&] { ++primera; }));
    ASSERT_TRUE(atajo.registrar([&] { ++segunda; }));
    teclas(QStringLiteral("ctrl+alt+super+c"));
    EXPECT_TRUE(pruebas::esperarQue([&] { return segunda == 1; }));
    EXPECT_EQ(primera, 0);
}

TEST(AtajoGlobal, OtroProgramaLoTiene) {
    // Another client of the same display grabs the combination first.
    pruebas::ClienteX otro;
    ASSERT_TRUE(otro.valido());
    const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    ASSERT_TRUE(otro.coger(mods));

    AtajoGlobal atajo;
    EXPECT_FALSE(atajo.registrar([] {}));
    EXPECT_FALSE(atajo.registrado());
    // Once the other program lets go, a new registration succeeds.
    otro.soltar(mods);
    EXPECT_TRUE(atajo.registrar([] {}));
}

TEST(AtajoGlobal, UnRegistroRechazadoNoSeQuedaConNada) {
    const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    // The other program holds only the plain combination: the Lock variants are still free
    // when the registration asks for them, and it gets them before it learns it was refused.
    pruebas::ClienteX otro;
    ASSERT_TRUE(otro.valido());
    ASSERT_TRUE(otro.coger(mods));
    AtajoGlobal atajo;
    ASSERT_FALSE(atajo.registrar([] {}));
    // A third program can take every variant: none is left held by the refused registration.
    // (Num Lock is Mod2 in the test server's keymap.)
    pruebas::ClienteX tercero;
    ASSERT_TRUE(tercero.valido());
    for (quint16 extra : {quint16(XCB_MOD_MASK_LOCK), quint16(XCB_MOD_MASK_2),
                          quint16(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        EXPECT_TRUE(tercero.coger(mods | extra)) << "modificadores extra " << extra;
    }
}

}  // namespace
