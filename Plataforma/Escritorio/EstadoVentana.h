#pragma once

#include <QtGlobal>

#include <array>
#include <initializer_list>

class QWindow;

namespace plataforma {

// Keeps a window out of taskbars and pagers (X11 _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER).
// Call it after the window is created and before it is first shown; nothing happens off X11.
void fueraDeLaBarraDeTareas(QWindow& ventana);

// Takes away the owner Qt gives a tool window without a parent (WM_TRANSIENT_FOR naming the
// program's leader): a window manager keeps such a window above every window of its program,
// which would put it over the program's own dialogs. Qt sets the owner again at each show.
void sinDueno(QWindow& ventana);

// Sends the window manager a request (`tipo`, an EWMH client message such as "_NET_WM_DESKTOP")
// about `ventana`, with its five data words. A manager takes changes of a window it shows only
// as such requests.
void pedirAlGestor(QWindow& ventana, const char* tipo, std::array<quint32, 5> datos);

// Asks the window manager to add these _NET_WM_STATE states (names such as
// "_NET_WM_STATE_SKIP_TASKBAR") to a window it already shows.
void pedirEstados(QWindow& ventana, std::initializer_list<const char*> estados);
// Asks it to take them off again.
void quitarEstados(QWindow& ventana, std::initializer_list<const char*> estados);

}  // namespace plataforma
