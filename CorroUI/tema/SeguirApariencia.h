#pragma once

namespace corro {

class ControlApariencia;
class Theme;

// Makes the theme and the application's own palette (tray menus, dialogs) follow the look the
// user's appearance choice resolves to, now and at every change.
void seguirApariencia(ControlApariencia& control, Theme& tema);

}  // namespace corro
