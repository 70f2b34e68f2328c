#include "Plataforma/Escritorio/EstadoVentana.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace plataforma {

namespace {

xcb_atom_t atomo(xcb_connection_t* c, const char* nombre) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(nombre)), nombre), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

void fueraDeLaBarraDeTareas(QWindow& ventana) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as X11 without a connection.
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // The window manager reads these when the window is mapped; Qt keeps atoms it does not set.
    const xcb_atom_t estado[] = {atomo(c, "_NET_WM_STATE_SKIP_TASKBAR"), atomo(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(ventana.winId()), atomo(c, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, estado);
    xcb_flush(c);
}

}  // namespace plataforma
