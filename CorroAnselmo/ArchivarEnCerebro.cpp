#include "CorroAnselmo/ArchivarEnCerebro.h"

#include <QFileInfo>

#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

bool ArchivarEnCerebro::activo(const plataforma::Preferencias& preferencias) {
    return preferencias.booleano(clave).value_or(true);
}

bool ArchivarEnCerebro::activo(const plataforma::Preferencias& preferencias, const QString& cerebro) {
    return activo(preferencias) && hayCerebro(cerebro);
}

bool ArchivarEnCerebro::hayCerebro(const QString& cerebro) { return QFileInfo(cerebro).isDir(); }

}  // namespace corro
