// The settings: which of their screens shows, the language choice and the AI-connection model.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/ajustes/ConfigMCP.h"
#include "CorroUI/ajustes/LanguageSettings.h"

namespace corro {

void AppModel::prepararAjustes() {
    idioma_ = new LanguageSettings(defaults_, this);
    QPointer<AppModel> yo(this);
    // A restart asks first, like quitting, when a meeting would be interrupted.
    idioma_->salir = [yo](std::function<bool()> antes) {
        if (yo) lanzar(QStringLiteral("volver a abrir"), yo->quit(std::move(antes)));
    };
}

ConectaIAModelo& AppModel::conectaIA() {
    if (!conectaIA_) {
        conectaIA_ = new ConectaIAModelo(dependencias_.conexiones, dependencias_.variante, ConfigMCP::homeReal(),
                                         ConfigMCP::direccion(), {}, {}, dormidor_, this);
        conectaIA_->pedirCodigoWeb = dependencias_.extras.codigoWeb;
        if (dependencias_.demostracion) conectaIA_->enDemostracion();
    }
    return *conectaIA_;
}

void AppModel::setAjustes(std::optional<PantallaAjustes> pantalla) {
    if (pantalla == ajustes_) return;
    ajustes_ = pantalla;
    Q_EMIT ajustesChanged();
}

void AppModel::abrirAjustes(PantallaAjustes pantalla) {
    setAjustes(pantalla);
    if (panel_) panel_->expand();
    // The account and privacy cards show what the server says now.
    if (const auto& cuenta = dependencias_.cuenta) lanzar(QStringLiteral("refrescar la cuenta"), cuenta->refrescarDerecho());
}

}  // namespace corro
