#include "CorroUI/puerta/ModeloPuertaVersion.h"

#include "CorroCore/CorroLanguage.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

ModeloPuertaVersion::ModeloPuertaVersion(const PoliticaVersion& politica, QUrl destino,
                                         std::function<void(const QUrl&)> abrir, std::function<void()> salir,
                                         QObject* parent)
    : QObject(parent), destino_(std::move(destino)), abrir_(std::move(abrir)), salir_(std::move(salir)) {
    if (politica.mensaje) {
        mensaje_ = CorroLanguage::isSpanish() ? politica.mensaje->es : politica.mensaje->en;
    } else {
        mensaje_ = loc("Esta versión ya no se puede usar. Actualízala para seguir grabando. Tus reuniones y sus actas no se tocan.");
    }
}

QString ModeloPuertaVersion::titulo() const { return loc("Hay que actualizar Tertulio"); }

QString ModeloPuertaVersion::detalle() const {
    return locf("Descarga la versión nueva en la web de Tertulio: %@", {destino_.toString(QUrl::RemoveUserInfo)});
}

QString ModeloPuertaVersion::textoSalir() const { return loc("Salir"); }
QString ModeloPuertaVersion::textoDescargar() const { return loc("Descargar"); }

void ModeloPuertaVersion::actualizar() {
    if (abrir_ && destino_.isValid()) abrir_(destino_);
}

void ModeloPuertaVersion::salir() {
    if (salir_) salir_();
}

}  // namespace corro
