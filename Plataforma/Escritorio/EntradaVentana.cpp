#include "Plataforma/Escritorio/EntradaVentana.h"

#include <QGuiApplication>
#include <QRegion>
#include <QTransform>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <vector>

namespace plataforma {

namespace {

// The input kind of a window's shape (SHAPE's ShapeInput), which XFixes sets from a region.
constexpr uint8_t formaDeEntrada = 2;

bool conXFixes2(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!extension || !extension->present) return false;
    // Asked once per connection: the server serves each client the version it asked for.
    static const bool version2 = [c] {
        xcb_xfixes_query_version_reply_t* r = xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr);
        const bool hay = r && r->major_version >= 2;
        std::free(r);
        return hay;
    }();
    return version2;
}

}  // namespace

void recibirSoloEn(QWindow& ventana, const QRegion& region) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !ventana.handle() || !conXFixes2(c)) return;
    const auto w = xcb_window_t(ventana.winId());
    if (region.isEmpty()) {
        xcb_xfixes_set_window_shape_region(c, w, formaDeEntrada, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangulos;
        // X counts device pixels.
        const qreal escala = ventana.devicePixelRatio();
        const QRegion fisica = escala == 1 ? region : QTransform::fromScale(escala, escala).map(region);
        rectangulos.reserve(size_t(fisica.rectCount()));
        for (const QRect& r : fisica) {
            rectangulos.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        }
        const xcb_xfixes_region_t zona = xcb_generate_id(c);
        xcb_xfixes_create_region(c, zona, uint32_t(rectangulos.size()), rectangulos.data());
        xcb_xfixes_set_window_shape_region(c, w, formaDeEntrada, 0, 0, zona);
        xcb_xfixes_destroy_region(c, zona);
    }
    xcb_flush(c);
}

}  // namespace plataforma
