#pragma once

class QColor;
class QWindow;

namespace plataforma {

// Gives `ventana`'s X window `color` as its background, which the X server shows of it before
// its first frame and wherever it has just been uncovered. Without one, a newly mapped window
// shows what lies behind it, and under a reparenting window manager that is the manager's frame
// (white with openbox) until the program draws. On a window with an alpha channel the colour is
// premultiplied, so a clear colour stays clear under a compositor. Nothing happens off X11 or
// before the window exists.
void pintarFondoNativo(QWindow& ventana, const QColor& color);

}  // namespace plataforma
