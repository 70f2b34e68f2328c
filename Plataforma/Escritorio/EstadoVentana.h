#pragma once

class QWindow;

namespace plataforma {

// Keeps a window out of taskbars and pagers (X11 _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER).
// Call it after the window is created and before it is first shown; nothing happens off X11.
void fueraDeLaBarraDeTareas(QWindow& ventana);

}  // namespace plataforma
