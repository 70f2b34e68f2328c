#include "Plataforma/Escritorio/VigiaSeleccion.h"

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

// The selection of the default screen; with `crear` false, none when no client ever named it
// (so nobody owns it).
xcb_atom_t seleccion(xcb_connection_t* c, const QByteArray& prefijo, bool crear) {
    const QByteArray nombre = prefijo + QByteArray::number(pantallaPorDefecto());
    xcb_intern_atom_reply_t* atomo = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, crear ? 0 : 1, uint16_t(nombre.size()), nombre.constData()), nullptr);
    if (!atomo) return XCB_ATOM_NONE;
    const xcb_atom_t s = atomo->atom;
    std::free(atomo);
    return s;
}

bool conDueno(xcb_connection_t* c, xcb_atom_t s) {
    if (s == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* dueno = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, s), nullptr);
    if (!dueno) return false;
    const bool hay = dueno->owner != XCB_WINDOW_NONE;
    std::free(dueno);
    return hay;
}

}  // namespace

bool tieneDueno(const QByteArray& prefijo) {
    xcb_connection_t* c = conexion();
    return c && conDueno(c, seleccion(c, prefijo, false));
}

VigiaSeleccion::VigiaSeleccion(const QByteArray& prefijo, QObject* parent)
    : QObject(parent), hay_(tieneDueno(prefijo)) {
    xcb_connection_t* c = conexion();
    if (!c) return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!extension || !extension->present) return;
    std::free(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    seleccion_ = seleccion(c, prefijo, true);
    if (seleccion_ == XCB_ATOM_NONE) return;
    primerEvento_ = extension->first_event;
    // A new owner, and an owner gone with its window or its connection (its program killed).
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_xfixes_select_selection_input(c, raiz, seleccion_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    qGuiApp->installNativeEventFilter(this);
    vigilando_ = true;
    // An owner that came or went between the first look and the subscription.
    hay_ = conDueno(c, seleccion_);
}

VigiaSeleccion::~VigiaSeleccion() {
    if (vigilando_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool VigiaSeleccion::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) {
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
    // Qt may follow the same selection for its own bookkeeping.
    return false;
}

}  // namespace plataforma
