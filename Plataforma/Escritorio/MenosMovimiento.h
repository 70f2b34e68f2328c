#pragma once

#include <QCoroTask>

namespace plataforma {

// Whether the user asked the desktop for less motion: GNOME's animations switched off, or KDE's
// animation speed set to instant. Read when asked; a desktop that says nothing means no. GNOME's
// answer comes from a child process, awaited without holding up the caller's thread.
QCoro::Task<bool> menosMovimiento();

}  // namespace plataforma
