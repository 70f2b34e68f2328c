#include "Plataforma/Escritorio/TodosLosEscritorios.h"

#include "Plataforma/Escritorio/EstadoVentana.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace plataforma {

namespace {

xcb_atom_t atomo(xcb_connection_t* c, const QByteArray& nombre) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(nombre.size()), nombre.constData()), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

}  // namespace

void enTodosLosEscritorios(QWindow& ventana) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const auto id = xcb_window_t(ventana.winId());
    const xcb_atom_t escritorio = atomo(c, "_NET_WM_DESKTOP");
    const xcb_atom_t estado = atomo(c, "_NET_WM_STATE");
    const xcb_atom_t pegada = atomo(c, "_NET_WM_STATE_STICKY");
    const xcb_atom_t encima = atomo(c, "_NET_WM_STATE_ABOVE");
    if (escritorio != XCB_ATOM_NONE) {
        const uint32_t todos = 0xFFFFFFFF;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, escritorio, XCB_ATOM_CARDINAL, 32, 1, &todos);
    }
    if (estado != XCB_ATOM_NONE && pegada != XCB_ATOM_NONE) {
        const xcb_atom_t estados[] = {pegada, encima};
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, estado, XCB_ATOM_ATOM, 32, encima != XCB_ATOM_NONE ? 2 : 1, estados);
    }
    xcb_flush(c);
}

void pedirTodosLosEscritorios(QWindow& ventana) {
    constexpr quint32 todos = 0xFFFFFFFF;
    constexpr quint32 deUnPrograma = 1;  // source indication: a normal application
    pedirAlGestor(ventana, "_NET_WM_DESKTOP", {todos, deUnPrograma, 0, 0, 0});
    pedirEstados(ventana, {"_NET_WM_STATE_STICKY"});
}

}  // namespace plataforma
