#include "Plataforma/Escritorio/Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace plataforma {

namespace {

// The screen DISPLAY names (":0.1" is screen 1), which Qt's connection opened.
int pantallaPorDefecto() {
    const QByteArray display = qgetenv("DISPLAY");
    const auto punto = display.lastIndexOf('.'), dosPuntos = display.lastIndexOf(':');
    return punto > dosPuntos ? display.mid(punto + 1).toInt() : 0;
}

}  // namespace

bool hayCompositor() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();

    const QByteArray nombre = "_NET_WM_CM_S" + QByteArray::number(pantallaPorDefecto());
    xcb_intern_atom_reply_t* atomo =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(nombre.size()), nombre.constData()), nullptr);
    if (!atomo) return false;
    const xcb_atom_t seleccion = atomo->atom;
    std::free(atomo);
    if (seleccion == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* dueno =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, seleccion), nullptr);
    if (!dueno) return false;
    const bool hay = dueno->owner != XCB_WINDOW_NONE;
    std::free(dueno);
    return hay;
}

}  // namespace plataforma
