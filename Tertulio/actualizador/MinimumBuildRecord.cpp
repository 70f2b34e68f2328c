#include "Tertulio/actualizador/MinimumBuildRecord.h"

#include "Plataforma/Preferencias/Preferencias.h"

namespace tertulio {

std::optional<QString> MinimumBuildRecord::build() const { return defaults->texto(claveBuild); }
std::optional<QString> MinimumBuildRecord::version() const { return defaults->texto(claveVersion); }

void MinimumBuildRecord::apuntar(const QString& build, const QString& version) const {
    defaults->poner(claveBuild, build);
    defaults->poner(claveVersion, version);
    defaults->sincronizar();
}

void MinimumBuildRecord::borrar() const {
    defaults->quitar(claveBuild);
    defaults->quitar(claveVersion);
    defaults->sincronizar();
}

}  // namespace tertulio
