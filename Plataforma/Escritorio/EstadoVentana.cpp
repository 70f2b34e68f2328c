#include "Plataforma/Escritorio/EstadoVentana.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plataforma {

namespace {

xcb_connection_t* conexion() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers as X11 without a connection.
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomo(xcb_connection_t* c, const char* nombre) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(nombre)), nombre), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

void fueraDeLaBarraDeTareas(QWindow& ventana) {
    xcb_connection_t* c = conexion();
    if (!c) return;
    // The window manager reads these when the window is mapped; Qt keeps atoms it does not set.
    const xcb_atom_t estado[] = {atomo(c, "_NET_WM_STATE_SKIP_TASKBAR"), atomo(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(ventana.winId()), atomo(c, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, estado);
    xcb_flush(c);
}

void sinDueno(QWindow& ventana) {
    xcb_connection_t* c = conexion();
    if (!c) return;
    xcb_delete_property(c, xcb_window_t(ventana.winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
}

void pedirAlGestor(QWindow& ventana, const char* tipo, std::array<quint32, 5> datos) {
    xcb_connection_t* c = conexion();
    if (!c) return;
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    mensaje.format = 32;
    mensaje.window = xcb_window_t(ventana.winId());
    mensaje.type = atomo(c, tipo);
    std::copy(datos.begin(), datos.end(), mensaje.data.data32);
    xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&mensaje));
    xcb_flush(c);
}

namespace {

void cambiarEstados(QWindow& ventana, std::initializer_list<const char*> estados, quint32 accion) {
    xcb_connection_t* c = conexion();
    if (!c) return;
    constexpr quint32 deUnPrograma = 1;  // source indication: a normal application
    for (const char* estado : estados) pedirAlGestor(ventana, "_NET_WM_STATE", {accion, atomo(c, estado), 0, deUnPrograma, 0});
}

}  // namespace

void pedirEstados(QWindow& ventana, std::initializer_list<const char*> estados) {
    constexpr quint32 anadir = 1;  // _NET_WM_STATE_ADD
    cambiarEstados(ventana, estados, anadir);
}

void quitarEstados(QWindow& ventana, std::initializer_list<const char*> estados) {
    constexpr quint32 quitar = 0;  // _NET_WM_STATE_REMOVE
    cambiarEstados(ventana, estados, quitar);
}

}  // namespace plataforma
