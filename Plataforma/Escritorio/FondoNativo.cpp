#include "Plataforma/Escritorio/FondoNativo.h"

#include <QColor>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace plataforma {

void pintarFondoNativo(QWindow& ventana, const QColor& color) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !ventana.handle()) return;
    // The TrueColor visuals Qt picks keep red, green and blue in the low three bytes and, with
    // depth 32, premultiplied alpha in the top one.
    const uint32_t pixel = ventana.format().hasAlpha() ? color.rgba64().premultiplied().toArgb32()
                                                       : (color.rgb() & 0xFFFFFFu);
    xcb_change_window_attributes(c, xcb_window_t(ventana.winId()), XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(c);
}

}  // namespace plataforma
