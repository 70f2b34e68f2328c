// Handing the front back on the test display. No window manager runs there, so the test plays
// its part from a connection of its own: it says which window is in front and catches the
// request to bring a window back to the front.
#include "Plataforma/Escritorio/TemporaryActivation.h"
#include "tests/fixtures/Esperar.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

using plataforma::TemporaryActivation;

namespace {

class GestorDeVentanas {
public:
    GestorDeVentanas() : c_(xcb_connect(nullptr, nullptr)) {
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        activa_ = atomo("_NET_ACTIVE_WINDOW");
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* e = xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, raiz_, XCB_CW_EVENT_MASK, &mascara));
        redirige_ = !e;
        std::free(e);
    }
    ~GestorDeVentanas() { xcb_disconnect(c_); }

    bool redirige() const { return redirige_; }

    // A top-level window of another program.
    xcb_window_t ventanaAjena() {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, raiz_, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(c_);
        return w;
    }
    void cerrar(xcb_window_t w) {
        xcb_destroy_window(c_, w);
        xcb_aux_sync();
    }
    void enFrente(xcb_window_t w) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, raiz_, activa_, XCB_ATOM_WINDOW, 32, 1, &w);
        xcb_aux_sync();
    }
    // The windows that programs asked to bring to the front, since the last call.
    std::optional<xcb_window_t> pedida() {
        std::optional<xcb_window_t> ventana;
        pruebas::esperarQue([&] {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                    const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                    if (m->type == activa_) ventana = m->window;
                }
                std::free(e);
            }
            return ventana.has_value();
        }, std::chrono::milliseconds(500));
        return ventana;
    }

private:
    xcb_atom_t atomo(const char* nombre) {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_window_t raiz_ = XCB_WINDOW_NONE;
    xcb_atom_t activa_ = XCB_ATOM_NONE;
    bool redirige_ = false;
};

}  // namespace

TEST(TemporaryActivation, DevuelveElFrenteALaVentanaQueLoTenia) {
    QWindow nuestra;
    nuestra.resize(40, 40);
    nuestra.show();
    ASSERT_TRUE(pruebas::esperarQue([&] { return nuestra.isExposed(); }));
    GestorDeVentanas gestor;
    ASSERT_TRUE(gestor.redirige()) << "the test display runs no window manager";

    // Another program was in front: it gets the front back.
    const xcb_window_t ajena = gestor.ventanaAjena();
    gestor.enFrente(ajena);
    const std::optional<quint32> anterior = TemporaryActivation::begin(&nuestra);
    ASSERT_EQ(anterior, std::optional<quint32>(ajena));
    TemporaryActivation::end(anterior);
    EXPECT_EQ(gestor.pedida(), std::optional<xcb_window_t>(ajena));

    // It closed during the modal moment: nobody is asked to come forward.
    gestor.cerrar(ajena);
    TemporaryActivation::end(anterior);
    EXPECT_EQ(gestor.pedida(), std::nullopt);

    // One of ours was in front, or nothing was: there is nothing to give back.
    gestor.enFrente(xcb_window_t(nuestra.winId()));
    EXPECT_EQ(TemporaryActivation::begin(), std::nullopt);
    gestor.enFrente(XCB_WINDOW_NONE);
    EXPECT_EQ(TemporaryActivation::begin(), std::nullopt);
    TemporaryActivation::end(std::nullopt);
    EXPECT_EQ(gestor.pedida(), std::nullopt);
}
