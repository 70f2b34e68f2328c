// What the X server shows of a window the program has not drawn yet: the colour it was given,
// premultiplied on a window with an alpha channel.
#include "Plataforma/Escritorio/FondoNativo.h"
#include "tests/fixtures/Esperar.h"

#include <QColor>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The pixel value the X server holds at the middle of `w`, read over a connection of its own;
// none while it cannot be read.
std::optional<uint32_t> pixelEnMedio(xcb_window_t w, int ancho, int alto) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::optional<uint32_t> valor;
    if (xcb_get_image_reply_t* r = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(ancho / 2), int16_t(alto / 2), 1, 1, ~0U),
            nullptr)) {
        if (xcb_get_image_data_length(r) >= 4) {
            uint32_t v = 0;
            std::memcpy(&v, xcb_get_image_data(r), 4);
            valor = v;
        }
        std::free(r);
    }
    xcb_disconnect(c);
    return valor;
}

// Shown and never drawn, the window holds its background colour. The shared display's other
// windows may cover it for a moment, so the colour is waited for.
TEST(FondoNativo, LaVentanaSinDibujarMuestraSuColor) {
    struct Caso {
        const char* nombre;
        bool alfa;
        QColor color;
        uint32_t pixel;
    };
    const Caso casos[] = {
        {"opaca", false, QColor(200, 30, 60), 0xC81E3Cu},
        // Half-clear on a window with alpha: each channel halved, alpha kept.
        {"con alfa", true, QColor(200, 30, 60, 128), 0x80640F1Eu},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QWindow ventana;
        ventana.setSurfaceType(QSurface::RasterSurface);
        ventana.setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        if (caso.alfa) {
            QSurfaceFormat formato = ventana.format();
            formato.setAlphaBufferSize(8);
            ventana.setFormat(formato);
        }
        ventana.setGeometry(1180, 700, 40, 40);
        ventana.create();
        ASSERT_EQ(ventana.format().hasAlpha(), caso.alfa);
        plataforma::pintarFondoNativo(ventana, caso.color);
        ventana.show();
        std::optional<uint32_t> visto;
        EXPECT_TRUE(pruebas::esperarQue([&] {
            visto = pixelEnMedio(xcb_window_t(ventana.winId()), 40, 40);
            const uint32_t mascara = caso.alfa ? 0xFFFFFFFFu : 0xFFFFFFu;
            return visto && (*visto & mascara) == caso.pixel;
        })) << std::hex << visto.value_or(0);
    }
}

}  // namespace
