#include "Plataforma/Escritorio/TemporaryActivation.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace plataforma {

namespace {

struct LiberarXcb {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Respuesta = std::unique_ptr<T, LiberarXcb>;

xcb_connection_t* conexion() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomo(xcb_connection_t* c, const QByteArray& nombre) {
    Respuesta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(nombre.size()), nombre.constData()), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t raiz(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

bool esNuestra(xcb_window_t w) {
    const auto ventanas = QGuiApplication::allWindows();
    return std::any_of(ventanas.begin(), ventanas.end(),
                       [w](const QWindow* v) { return v->handle() && xcb_window_t(v->winId()) == w; });
}

}  // namespace

std::optional<quint32> TemporaryActivation::begin(QWindow* ventana) {
    std::optional<quint32> anterior;
    if (xcb_connection_t* c = conexion()) {
        const xcb_atom_t activa = atomo(c, "_NET_ACTIVE_WINDOW");
        Respuesta<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, raiz(c), activa, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (r && xcb_get_property_value_length(r.get()) == 4) {
            const auto w = *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
            if (w != XCB_WINDOW_NONE && !esNuestra(w)) anterior = w;
        }
    }
    if (ventana) ventana->requestActivate();
    return anterior;
}

void TemporaryActivation::end(std::optional<quint32> anterior) {
    xcb_connection_t* c = conexion();
    if (!anterior || !c) return;
    // A window that closed meanwhile gets nothing: its program may be gone.
    Respuesta<xcb_get_window_attributes_reply_t> existe(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *anterior), nullptr));
    if (!existe) return;
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    mensaje.format = 32;
    mensaje.window = *anterior;
    mensaje.type = atomo(c, "_NET_ACTIVE_WINDOW");
    // Source 2: asked for on the user's behalf, which window managers honour without the
    // focus-stealing checks they apply to programs.
    mensaje.data.data32[0] = 2;
    mensaje.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, raiz(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&mensaje));
    xcb_flush(c);
}

}  // namespace plataforma
