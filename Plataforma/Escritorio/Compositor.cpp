#include "Plataforma/Escritorio/Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace plataforma {

namespace {

// The screen DISPLAY names (":0.1" is screen 1), which Qt's connection opened.
int pantallaPorDefecto() {
    const QByteArray display = qgetenv("DISPLAY");
    const auto punto = display.lastIndexOf('.'), dosPuntos = display.lastIndexOf(':');
    return punto > dosPuntos ? display.mid(punto + 1).toInt() : 0;
}

xcb_connection_t* conexion() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The selection a compositing manager owns on the default screen; with `crear` false, none when
// no client ever named it (so nobody owns it).
xcb_atom_t seleccionCompositor(xcb_connection_t* c, bool crear) {
    const QByteArray nombre = "_NET_WM_CM_S" + QByteArray::number(pantallaPorDefecto());
    xcb_intern_atom_reply_t* atomo = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, crear ? 0 : 1, uint16_t(nombre.size()), nombre.constData()), nullptr);
    if (!atomo) return XCB_ATOM_NONE;
    const xcb_atom_t seleccion = atomo->atom;
    std::free(atomo);
    return seleccion;
}

}  // namespace

bool hayCompositor() {
    xcb_connection_t* c = conexion();
    if (!c) return false;
    const xcb_atom_t seleccion = seleccionCompositor(c, false);
    if (seleccion == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* dueno =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, seleccion), nullptr);
    if (!dueno) return false;
    const bool hay = dueno->owner != XCB_WINDOW_NONE;
    std::free(dueno);
    return hay;
}

VigiaCompositor& VigiaCompositor::delProceso() {
    static VigiaCompositor* vigia = new VigiaCompositor;  // lives as long as the process's windows
    return *vigia;
}

VigiaCompositor::VigiaCompositor() : hay_(hayCompositor()) {
    xcb_connection_t* c = conexion();
    if (!c) return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!extension || !extension->present) return;
    std::free(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    seleccion_ = seleccionCompositor(c, true);
    if (seleccion_ == XCB_ATOM_NONE) return;
    primerEvento_ = extension->first_event;
    // A new owner, and an owner gone with its window or its connection (a compositor killed).
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_xfixes_select_selection_input(c, raiz, seleccion_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    qGuiApp->installNativeEventFilter(this);
    vigilando_ = true;
    // A compositor that came or went between the first look and the subscription.
    hay_ = hayCompositor();
}

bool VigiaCompositor::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) {
    if (!vigilando_ || tipo != "xcb_generic_event_t") return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    if ((evento->response_type & ~0x80) != primerEvento_ + XCB_XFIXES_SELECTION_NOTIFY) return false;
    const auto* aviso = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(evento);
    if (aviso->selection != seleccion_) return false;
    const bool hay = aviso->owner != XCB_WINDOW_NONE;
    if (hay != hay_) {
        hay_ = hay;
        // Told after the event is handled: listeners redraw windows, never inside the filter.
        QMetaObject::invokeMethod(this, [this, hay] { Q_EMIT cambiado(hay); }, Qt::QueuedConnection);
    }
    // Qt follows the same selection for its own bookkeeping.
    return false;
}

}  // namespace plataforma
