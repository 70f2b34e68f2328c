#include "Plataforma/Pantalla/PantallaX11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace plataforma {

namespace {

bool sesionWayland() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

bool sesionX11() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::platformName() == QLatin1String("xcb") && !sesionWayland();
}

// Our own windows are not what the user is sharing: they are blanked out of the picture.
void taparVentanasPropias(QImage& imagen, const QScreen& pantalla) {
    const QRect zona = pantalla.geometry();
    const qreal escala = imagen.devicePixelRatio();
    QPainter pintor(&imagen);
    for (const QWindow* ventana : QGuiApplication::topLevelWindows()) {
        if (!ventana->isVisible() || ventana->windowStates().testFlag(Qt::WindowMinimized)) continue;
        const QRect tapada = ventana->frameGeometry().intersected(zona);
        if (tapada.isEmpty()) continue;
        const QRectF enImagen(QPointF(tapada.topLeft() - zona.topLeft()) * escala, QSizeF(tapada.size()) * escala);
        pintor.fillRect(enImagen, Qt::black);
    }
}

}  // namespace

bool PantallaX11::accesoConcedido() const {
    if (!sesionX11()) return false;
    QScreen* principal = QGuiApplication::primaryScreen();
    // A one-pixel grab tells whether the server lets us read the screen, without its cost.
    return principal != nullptr && !principal->grabWindow(0, 0, 0, 1, 1).isNull();
}

std::uint32_t PantallaX11::displayDelRaton() const {
    if (!sesionX11()) return displayPrincipal;
    const QList<QScreen*> pantallas = QGuiApplication::screens();
    const QPoint raton = QCursor::pos();
    for (qsizetype i = 0; i < pantallas.size(); ++i) {
        if (pantallas[i]->geometry().contains(raton)) return static_cast<std::uint32_t>(i + 1);
    }
    return displayPrincipal;
}

std::optional<QImage> PantallaX11::fotografiar(std::uint32_t display) const {
    if (!sesionX11()) return std::nullopt;
    const QList<QScreen*> pantallas = QGuiApplication::screens();
    if (pantallas.isEmpty()) return std::nullopt;
    const qsizetype indice = static_cast<qsizetype>(display) - 1;
    QScreen* pantalla = indice >= 0 && indice < pantallas.size() ? pantallas[indice] : pantallas.first();
    const QPixmap foto = pantalla->grabWindow(0);
    if (foto.isNull()) return std::nullopt;
    QImage imagen = foto.toImage();
    if (imagen.isNull()) return std::nullopt;
    taparVentanasPropias(imagen, *pantalla);
    return imagen;
}

}  // namespace plataforma
