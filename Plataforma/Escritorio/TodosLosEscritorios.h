#pragma once

class QWindow;

namespace plataforma {

// Asks the window manager to show `ventana` on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF and
// the sticky state). Call it before the window is first shown; nothing off X11.
void enTodosLosEscritorios(QWindow& ventana);

}  // namespace plataforma
