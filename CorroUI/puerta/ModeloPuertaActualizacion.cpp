#include "CorroUI/puerta/ModeloPuertaActualizacion.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

ModeloPuertaActualizacion::ModeloPuertaActualizacion(QObject* parent) : QObject(parent) {}

void ModeloPuertaActualizacion::setFase(FaseActualizacion fase) {
    if (fase == fase_) return;
    fase_ = std::move(fase);
    Q_EMIT cambiado();
}

void ModeloPuertaActualizacion::setVersionExigida(std::optional<QString> version) {
    if (version == versionExigida_) return;
    versionExigida_ = std::move(version);
    Q_EMIT cambiado();
}

QString ModeloPuertaActualizacion::titulo() const { return loc("Hay que actualizar Tertulio"); }

QString ModeloPuertaActualizacion::mensaje() const {
    if (versionExigida_) {
        return locf("Esta versión ya no se puede usar. La %@ se instala sola y Tertulio se vuelve a abrir en unos segundos. Tus reuniones y sus actas no se tocan.",
                    {*versionExigida_});
    }
    return loc("Esta versión ya no se puede usar. La versión nueva se instala sola y Tertulio se vuelve a abrir en unos segundos. Tus reuniones y sus actas no se tocan.");
}

QString ModeloPuertaActualizacion::leyenda() const {
    switch (fase_.tipo) {
    case FaseActualizacion::Tipo::comprobando:
        return loc("Buscando la versión nueva…");
    case FaseActualizacion::Tipo::descargando:
        return loc("Descargando…");
    case FaseActualizacion::Tipo::instalando:
        return loc("Instalando…");
    case FaseActualizacion::Tipo::fallida:
        break;
    }
    return {};
}

QString ModeloPuertaActualizacion::textoFallo() const {
    if (!fallida()) return {};
    return locf("No se ha podido actualizar. %@ Revisa la conexión y vuelve a probar.", {fase_.motivo});
}

double ModeloPuertaActualizacion::progreso() const {
    if (fase_.tipo == FaseActualizacion::Tipo::descargando && fase_.progreso) return *fase_.progreso;
    return -1;
}

QString ModeloPuertaActualizacion::textoSalir() const { return loc("Salir"); }
QString ModeloPuertaActualizacion::textoReintentar() const { return loc("Reintentar"); }

void ModeloPuertaActualizacion::reintentar() {
    if (fallida() && alReintentar) alReintentar();
}

void ModeloPuertaActualizacion::salir() {
    if (alSalir) alSalir();
}

}  // namespace corro
