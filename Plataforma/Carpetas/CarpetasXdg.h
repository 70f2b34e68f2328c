#pragma once

#include <QString>

namespace plataforma {

// Tertulio's folders under the XDG base directories. Each getter reads the environment at
// the call, so tests point them at a temporary home.
class CarpetasXdg {
public:
    static QString datos();          // $XDG_DATA_HOME/Tertulio
    static QString estado();         // $XDG_STATE_HOME/Tertulio
    static QString configuracion();  // $XDG_CONFIG_HOME/Tertulio
    static QString inicio();         // $HOME

    // Each under the data folder `base` (a demo keeps its own, which goes with it).
    static QString trozos(const QString& base = datos()) { return base + QStringLiteral("/Trozos"); }
    static QString nube(const QString& base = datos()) { return base + QStringLiteral("/nube"); }
    static QString cerebro() { return datos() + QStringLiteral("/Cerebro"); }
    // What the build without a server keeps in its place: meetings, chunk counts and notes.
    static QString provisional(const QString& base = datos()) { return base + QStringLiteral("/provisional"); }
    static QString diagnostico() { return estado() + QStringLiteral("/diagnostico.log"); }
    static QString preferencias() { return configuracion() + QStringLiteral("/preferencias.json"); }
    // The per-user installation: one folder per build and `actual`, the link to the one to start.
    static QString versiones() { return datos() + QStringLiteral("/versiones"); }

    // Creates `ruta` and its missing parents; a folder this creates is private (0700).
    static bool crearPrivada(const QString& ruta);
};

}  // namespace plataforma
