#pragma once

class QWindow;

namespace plataforma {

// Asks the window manager to show `ventana` on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF and
// the sticky state). Call it before the window is first shown; nothing off X11.
void enTodosLosEscritorios(QWindow& ventana);

// The same for a window shown again after it was hidden: a manager that saw it withdrawn wiped
// its workspace and states, possibly after they were set again, so they are asked for as
// requests once it is mapped.
void pedirTodosLosEscritorios(QWindow& ventana);

}  // namespace plataforma
