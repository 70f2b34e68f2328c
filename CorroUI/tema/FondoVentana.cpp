#include "CorroUI/tema/FondoVentana.h"

#include "Plataforma/Escritorio/Compositor.h"
#include "Plataforma/Escritorio/FondoNativo.h"

#include "CorroUI/tema/Theme.h"

#include <QPlatformSurfaceEvent>
#include <QQuickItem>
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

// Keeps the X window's own background in the window's colour, from its creation on: before the
// first frame, and wherever it has just been uncovered, the X server shows that colour instead of
// what lies behind (a window manager's white frame). Lives as the window's child.
class FondoNativoSigue : public QObject {
public:
    explicit FondoNativoSigue(QQuickWindow& ventana) : QObject(&ventana), ventana_(ventana) {
        ventana_.installEventFilter(this);
        connect(&ventana_, &QQuickWindow::colorChanged, this, &FondoNativoSigue::pintar);
        pintar();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(evento)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            pintar();
        return QObject::eventFilter(objeto, evento);
    }

private:
    void pintar() { plataforma::pintarFondoNativo(ventana_, ventana_.color()); }

    QQuickWindow& ventana_;
};

}  // namespace

bool prepararFondo(QQuickWindow& ventana, const QColor& color) {
    const bool transparente = plataforma::hayCompositor();
    if (transparente) {
        conAlfa(ventana);
        ventana.setColor(Qt::transparent);
    } else {
        ventana.setColor(opaco(color));
    }
    new FondoNativoSigue(ventana);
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
    // The view's size, not the window's: a hidden window's views take a new size at once, while
    // the window has it only once the display server confirms it after showing, so its first
    // frame and what shows before it would have the old size's colour and outline.
    connect(ventana_.contentItem(), &QQuickItem::widthChanged, this, &FondoVivo::aplicar);
    connect(ventana_.contentItem(), &QQuickItem::heightChanged, this, &FondoVivo::aplicar);
    connect(&Theme::delProceso(), &Theme::paletaChanged, this, &FondoVivo::aplicar);
    ventana_.setColor(alfa_ ? QColor(Qt::transparent) : opaco(opaco_(tamano())));
    new FondoNativoSigue(ventana_);
    // The outline once the window exists.
    QMetaObject::invokeMethod(this, &FondoVivo::aplicar, Qt::QueuedConnection);
}

QSize FondoVivo::tamano() const { return ventana_.contentItem()->size().toSize(); }

void FondoVivo::aplicar() {
    if (alfa_ && plataforma::VigiaCompositor::delProceso().hay()) {
        ventana_.setColor(Qt::transparent);
        if (!ventana_.mask().isEmpty()) ventana_.setMask(QRegion());
    } else {
        ventana_.setColor(opaco(opaco_(tamano())));
        if (const QRegion forma = forma_(tamano()); forma != ventana_.mask()) ventana_.setMask(forma);
    }
    ventana_.update();
}

}  // namespace corro
