#pragma once

#include <QColor>
#include <QObject>
#include <QRegion>
#include <QSize>

#include <functional>

class QQuickWindow;

namespace corro {

// Clears a window that wants to be see-through: transparent when a compositor runs, else the
// opaque `opaco` (a window with alpha and no compositor shows black where it is clear). Call it
// before the window is first shown. Its X window has the same colour from its creation, so
// nothing else shows there before the first frame. Answers whether the window is transparent.
bool prepararFondo(QQuickWindow& ventana, const QColor& opaco);

// Keeps a see-through window right while compositors come and go. With a compositor it is clear
// and whole; without one it is drawn opaque in `opaco(size)` and cut to `forma(size)`, its own
// outline, so the desktop shows around it instead of a black square. Only a window made while a
// compositor runs can be clear (its alpha channel is chosen at creation): one made without stays
// opaque and cut to its outline when a compositor comes later. Its X window has the same colour
// from its creation, so nothing else shows there before the first frame. Made before the window
// is created; lives as the window's child.
class FondoVivo : public QObject {
public:
    FondoVivo(QQuickWindow& ventana, std::function<QColor(QSize)> opaco, std::function<QRegion(QSize)> forma);

private:
    void aplicar();
    QSize tamano() const;

    QQuickWindow& ventana_;
    std::function<QColor(QSize)> opaco_;
    std::function<QRegion(QSize)> forma_;
    bool alfa_;
};

}  // namespace corro
