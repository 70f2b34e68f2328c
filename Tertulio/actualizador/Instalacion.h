#pragma once

#include <QString>

#include <optional>

namespace tertulio {

// The per-user installation that Tertulio updates by itself:
//   $XDG_DATA_HOME/Tertulio/versiones/<build>/bin/tertulio   one folder per installed build
//   $XDG_DATA_HOME/Tertulio/versiones/<build>/clave-actualizacion   the key of its updates (optional)
//   $XDG_DATA_HOME/Tertulio/versiones/actual -> <build>      the build the launcher starts
//   $XDG_DATA_HOME/Tertulio/actualizacion/                   downloads and unpacking, never run
// Only a copy running from inside `versiones` counts as installed; a build tree or a system
// package is never replaced.
class Instalacion {
public:
    explicit Instalacion(QString versiones);
    // The layout under the user's data folder.
    static Instalacion deUsuario();

    const QString& versiones() const { return versiones_; }
    QString carpeta(const QString& build) const { return versiones_ + QLatin1Char('/') + build; }
    QString actual() const { return versiones_ + QStringLiteral("/actual"); }
    QString ejecutableActual() const { return actual() + QStringLiteral("/bin/tertulio"); }
    QString preparacion() const;

    // The build whose folder holds `ejecutable`, once links are resolved; none when the program
    // runs from anywhere else.
    std::optional<QString> buildDe(const QString& ejecutable) const;
    // The update key (base64) that the folder of `build` carries; empty when it has none.
    QString clave(const QString& build) const;
    // The build `actual` points at; none when there is no link.
    std::optional<QString> buildActual() const;

    // Moves the unpacked folder into place as `build`. Throws ErrorActualizacion disco.
    void colocar(const QString& desempaquetada, const QString& build) const;
    // Points `actual` at `build` in one step (a new link renamed over the old one), so the
    // launcher always finds a whole version. Throws ErrorActualizacion disco.
    void cambiarActual(const QString& build) const;
    // Removes every build folder but the current one and `anterior`: one step back is kept, older
    // ones only take space. Never fails; what cannot be removed stays.
    void quitarViejas(const std::optional<QString>& anterior) const;

private:
    QString versiones_;
};

}  // namespace tertulio
