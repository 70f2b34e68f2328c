#include "CorroUI/tema/FondoVentana.h"

#include "Plataforma/Escritorio/Compositor.h"
#include "Plataforma/Escritorio/FondoNativo.h"

#include "CorroUI/tema/Theme.h"

#include <QPlatformSurfaceEvent>
#include <QQuickWindow>

namespace corro {

namespace {

// A clear colour with alpha asks for an alpha buffer, which only a window not yet created can get.
void conAlfa(QQuickWindow& ventana) {
    QSurfaceFormat formato = ventana.format();
    formato.setAlphaBufferSize(8);
    ventana.setFormat(formato);
}

QColor opaco(QColor c) {
    c.setAlphaF(1);
    return c;
}

}  // namespace

bool prepararFondo(QQuickWindow& ventana, const QColor& color) {
    const bool transparente = plataforma::hayCompositor();
    if (transparente) {
        conAlfa(ventana);
        ventana.setColor(Qt::transparent);
    } else {
        ventana.setColor(opaco(color));
    }
    return transparente;
}

FondoVivo::FondoVivo(QQuickWindow& ventana, std::function<QColor(QSize)> color, std::function<QRegion(QSize)> forma)
    : QObject(&ventana), ventana_(ventana), opaco_(std::move(color)), forma_(std::move(forma)),
      alfa_(plataforma::VigiaCompositor::delProceso().hay()) {
    // Only a window made while a compositor runs gets an alpha channel: one made without stalls
    // its drawing on an X server that nobody composites.
    if (alfa_) conAlfa(ventana_);
    connect(&plataforma::VigiaCompositor::delProceso(), &plataforma::VigiaCompositor::cambiado, this,
            &FondoVivo::aplicar);
    connect(&ventana_, &QWindow::widthChanged, this, &FondoVivo::aplicar);
    connect(&ventana_, &QWindow::heightChanged, this, &FondoVivo::aplicar);
    connect(&Theme::delProceso(), &Theme::paletaChanged, this, &FondoVivo::aplicar);
    ventana_.setColor(alfa_ ? QColor(Qt::transparent) : opaco(opaco_(ventana_.size())));
    // The X window takes the same colour as soon as it exists, before it is first shown.
    ventana_.installEventFilter(this);
    // The outline once the window exists.
    QMetaObject::invokeMethod(this, &FondoVivo::aplicar, Qt::QueuedConnection);
}

bool FondoVivo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(evento)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        plataforma::pintarFondoNativo(ventana_, ventana_.color());
    return QObject::eventFilter(objeto, evento);
}

void FondoVivo::aplicar() {
    if (alfa_ && plataforma::VigiaCompositor::delProceso().hay()) {
        ventana_.setColor(Qt::transparent);
        if (!ventana_.mask().isEmpty()) ventana_.setMask(QRegion());
    } else {
        ventana_.setColor(opaco(opaco_(ventana_.size())));
        if (const QRegion forma = forma_(ventana_.size()); forma != ventana_.mask()) ventana_.setMask(forma);
    }
    plataforma::pintarFondoNativo(ventana_, ventana_.color());
    ventana_.update();
}

}  // namespace corro
