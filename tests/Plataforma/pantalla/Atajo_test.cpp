// The global shortcut on the test display: a key press sent through XTest by another program,
// with and without Num Lock, and a combination that another client already holds.
#include "Plataforma/Atajo/AtajoGlobal.h"
#include "tests/fixtures/Esperar.h"

#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
    xcb_connection_t* otro = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(otro));
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(otro)).data->root;
    xcb_key_symbols_t* simbolos = xcb_key_symbols_alloc(otro);
    xcb_keycode_t* c = xcb_key_symbols_get_keycode(simbolos, 0x0063);
    ASSERT_NE(c, nullptr);
    const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    xcb_generic_error_t* error =
        xcb_request_check(otro, xcb_grab_key_checked(otro, 1, raiz, mods, *c, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    AtajoGlobal atajo;
    EXPECT_FALSE(atajo.registrar([] {}));
    EXPECT_FALSE(atajo.registrado());
    // Once the other program lets go, a new registration succeeds.
    xcb_ungrab_key(otro, *c, raiz, mods);
    std::free(xcb_get_input_focus_reply(otro, xcb_get_input_focus(otro), nullptr));
    EXPECT_TRUE(atajo.registrar([] {}));
    std::free(c);
    xcb_key_symbols_free(simbolos);
    xcb_disconnect(otro);
}

// Another client of the same display, which may grab keys on the root window.
class OtroCliente {
public:
    OtroCliente() : c_(xcb_connect(nullptr, nullptr)) {
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_key_symbols_t* simbolos = xcb_key_symbols_alloc(c_);
        if (xcb_keycode_t* c = xcb_key_symbols_get_keycode(simbolos, 0x0063)) {
            tecla_ = *c;
            std::free(c);
        }
        xcb_key_symbols_free(simbolos);
    }
    ~OtroCliente() { xcb_disconnect(c_); }
    bool valido() const { return !xcb_connection_has_error(c_) && tecla_ != 0; }
    // The C key with these modifiers; false when someone else holds it.
    bool coger(quint16 mods) {
        xcb_generic_error_t* e = xcb_request_check(
            c_, xcb_grab_key_checked(c_, 1, raiz_, mods, tecla_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(e);
        return e == nullptr;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t raiz_ = 0;
    xcb_keycode_t tecla_ = 0;
};

TEST(AtajoGlobal, UnRegistroRechazadoNoSeQuedaConNada) {
    const quint16 mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    // The other program holds only the plain combination: the Lock variants are still free
    // when the registration asks for them, and it gets them before it learns it was refused.
    OtroCliente otro;
    ASSERT_TRUE(otro.valido());
    ASSERT_TRUE(otro.coger(mods));
    AtajoGlobal atajo;
    ASSERT_FALSE(atajo.registrar([] {}));
    // A third program can take every variant: none is left held by the refused registration.
    // (Num Lock is Mod2 in the test server's keymap.)
    OtroCliente tercero;
    ASSERT_TRUE(tercero.valido());
    for (quint16 extra : {quint16(XCB_MOD_MASK_LOCK), quint16(XCB_MOD_MASK_2),
                          quint16(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        EXPECT_TRUE(tercero.coger(mods | extra)) << "modificadores extra " << extra;
    }
}

}  // namespace
