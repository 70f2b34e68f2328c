#pragma once

namespace plataforma {

// Whether the user asked the desktop for less motion: GNOME's animations switched off, or KDE's
// animation speed set to instant. Read when asked; a desktop that says nothing means no.
bool menosMovimiento();

}  // namespace plataforma
