#pragma once

#include <QString>

namespace plataforma {

// The program's icon in the user's own icon folder, the hicolor theme under $XDG_DATA_HOME/icons,
// where desktops, menus and tray hosts look an icon name up. A system package installs it beside
// the program; a per-user copy has nobody else to put it there, and its autostart entry and its
// tray icon give only the name.
class IconoUsuario {
public:
    IconoUsuario() = delete;

    static constexpr char nombre[] = "ai.brumaria.tertulio";

    // $XDG_DATA_HOME/icons/hicolor/scalable/apps/ai.brumaria.tertulio.svg
    static QString ruta();
    // Puts the SVG at `origen` (a file or a resource) there, unless the same bytes are there
    // already. False, with the reason in `motivo`, when it cannot be read or written.
    static bool poner(const QString& origen, QString* motivo = nullptr);
};

}  // namespace plataforma
