#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace plataforma {
class Preferencias;
}

namespace tertulio {

// The critical update last reported, kept in the preferences so that the block survives a
// relaunch until that build is installed.
struct MinimumBuildRecord {
    static inline const QString claveBuild = QStringLiteral("TertulioMinimumBuild");
    static inline const QString claveVersion = QStringLiteral("TertulioMinimumVersion");

    std::shared_ptr<plataforma::Preferencias> defaults;

    std::optional<QString> build() const;
    std::optional<QString> version() const;
    void apuntar(const QString& build, const QString& version) const;
    void borrar() const;
};

}  // namespace tertulio
