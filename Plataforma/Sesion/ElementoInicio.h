#pragma once

#include <QString>

namespace plataforma {

// The login item: an XDG autostart entry that starts Tertulio when the user logs in.
class ElementoInicio {
public:
    // $XDG_CONFIG_HOME/autostart/tertulio.desktop, read from the environment at the call.
    static QString ruta();
    // The entry is there and the desktop has not been told to skip it.
    static bool activo();
    // Writes the entry, atomically, to start `programa`; false when it could not be written.
    static bool registrar(const QString& programa);
    // Removes the entry; false when it is still there.
    static bool quitar();

    // The entry's Exec value for `programa`: the path quoted as the desktop entry format asks;
    // empty for a path that no entry can hold (a control character).
    static QString exec(const QString& programa);
    // Whether `programa` is an installed copy (under /usr, /opt, the user's ~/.local or the
    // per-user installation), as opposed to a build tree or a download folder.
    static bool instalado(const QString& programa, const QString& home);
    // What the entry should start for `programa`: a build of the per-user installation is
    // replaced by the next update, so its entry starts whatever build `actual` names; any other
    // copy starts itself.
    static QString programaEstable(const QString& programa);
};

}  // namespace plataforma
