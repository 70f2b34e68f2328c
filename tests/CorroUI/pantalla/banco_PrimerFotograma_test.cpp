// The start-up benchmark's watcher of the screen (bench/fotograma): a window's first frame counts
// only once the screen shows something of it. A window mapped transparent (the desktop showing
// through) or only cleared to a plain colour has shown nothing yet; one drawn at once has.

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

long long ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

enum class Primero { transparente, llano, dibujado };

// A window of this process as a program's panel: 484 x 704 with a 32-pixel margin, its first
// frame as `primero` says, and its content (bars in two colours over a fifth of it) drawn later.
class VentanaDePanel {
public:
    explicit VentanaDePanel(Primero primero) : c_(xcb_connect(nullptr, nullptr)), primero_(primero) {
        if (xcb_connection_has_error(c_)) return;
        const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        ventana_ = xcb_generate_id(c_);
        // Without a background the server paints nothing: the desktop stays on screen.
        const uint32_t valores[] = {primero == Primero::transparente ? uint32_t(XCB_BACK_PIXMAP_NONE) : 0xF4EFE6U,
                                    1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, ventana_, pantalla->root, 300, 40, 484, 704, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual,
                          (primero == Primero::transparente ? XCB_CW_BACK_PIXMAP : XCB_CW_BACK_PIXEL) |
                              XCB_CW_OVERRIDE_REDIRECT,
                          valores);
        const auto pid = uint32_t(QCoreApplication::applicationPid());
        const char nombre[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atomo =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
        if (atomo) xcb_change_property(c_, XCB_PROP_MODE_REPLACE, ventana_, atomo->atom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        std::free(atomo);
        pincel_ = xcb_generate_id(c_);
        const uint32_t tinta = 0x2050C0;
        xcb_create_gc(c_, pincel_, ventana_, XCB_GC_FOREGROUND, &tinta);
    }
    ~VentanaDePanel() { xcb_disconnect(c_); }

    void mapear() {
        xcb_map_window(c_, ventana_);
        xcb_flush(c_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        if (primero_ == Primero::dibujado) dibujar();
    }
    // Returns when the drawing was sent.
    long long dibujar() {
        const long long cuando = ahoraMs();
        xcb_rectangle_t barras[14];
        for (int i = 0; i < 14; ++i) barras[i] = {int16_t(40), int16_t(40 + 45 * i), 404, 10};
        xcb_poly_fill_rectangle(c_, ventana_, pincel_, 14, barras);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        return cuando;
    }

private:
    xcb_connection_t* c_;
    Primero primero_;
    xcb_window_t ventana_ = 0;
    xcb_gcontext_t pincel_ = 0;
};

struct Lectura {
    long long ventana = 0, contenido = 0;
};

std::optional<Lectura> leer(QProcess& vigia) {
    if (!vigia.waitForFinished(20'000) || vigia.exitCode() != 0) return std::nullopt;
    Lectura l;
    for (const QByteArray& linea : vigia.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> partes = linea.split(' ');
        if (partes.size() != 2) continue;
        (partes[0] == "ventana" ? l.ventana : l.contenido) = partes[1].toLongLong();
    }
    return l.ventana && l.contenido ? std::optional(l) : std::nullopt;
}

TEST(BancoPrimerFotograma, CuentaElPrimerFotogramaQueSeVe) {
    for (const Primero primero : {Primero::transparente, Primero::llano, Primero::dibujado}) {
        SCOPED_TRACE(int(primero));
        VentanaDePanel panel(primero);
        QProcess vigia;
        vigia.start(QStringLiteral(TERTULIO_PRIMER_FOTOGRAMA),
                    {QString::number(QCoreApplication::applicationPid()), QStringLiteral("200"), QStringLiteral("32"),
                     QStringLiteral("15")});
        ASSERT_TRUE(vigia.waitForStarted());
        // The watcher has read the desktop before the window comes.
        QThread::msleep(500);
        const long long mapeada = ahoraMs();
        panel.mapear();
        long long dibujada = mapeada;
        if (primero != Primero::dibujado) {
            QThread::msleep(1000);
            dibujada = panel.dibujar();
        }
        const std::optional<Lectura> l = leer(vigia);
        ASSERT_TRUE(l) << vigia.readAllStandardError().toStdString();
        EXPECT_GE(l->ventana, mapeada);
        EXPECT_LT(l->ventana, mapeada + 500);
        // Never before the drawing: a frame that only shows the desktop or a plain fill is no frame.
        EXPECT_GE(l->contenido, dibujada);
        EXPECT_LT(l->contenido, dibujada + 500);
    }
}

}  // namespace
