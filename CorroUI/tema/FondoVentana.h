#pragma once

#include <QColor>

class QQuickWindow;

namespace corro {

// Clears a window that wants to be see-through: transparent when a compositor runs, else the
// opaque `opaco` (a window with alpha and no compositor shows black where it is clear). Call it
// before the window is first shown. Answers whether the window is transparent.
bool prepararFondo(QQuickWindow& ventana, const QColor& opaco);

}  // namespace corro
