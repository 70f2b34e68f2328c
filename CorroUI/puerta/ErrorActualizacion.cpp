#include "CorroUI/puerta/ErrorActualizacion.h"

#include "CorroUI/textos/Textos.h"

namespace corro {

ErrorActualizacion::ErrorActualizacion(Tipo tipo, QString detalle)
    : tipo_(tipo), detalle_(detalle.isEmpty() ? QByteArray("actualización fallida") : std::move(detalle).toUtf8()) {}

QString ErrorActualizacion::descripcion() const {
    switch (tipo_) {
    case Tipo::sinRed:
        return loc("No llego al servidor de Tertulio.");
    case Tipo::listaIlegible:
        return loc("La lista de versiones no se puede leer.");
    case Tipo::sinFirma:
        return loc("La versión nueva no viene firmada por Tertulio.");
    case Tipo::noEncontrada:
        return loc("No encuentro la versión nueva.");
    case Tipo::descargaIncompleta:
        return loc("La descarga no ha terminado.");
    case Tipo::alterada:
        return loc("Lo descargado no coincide con la versión nueva.");
    case Tipo::paqueteInseguro:
        return loc("El paquete de la versión nueva no es seguro.");
    case Tipo::paqueteIlegible:
        return loc("El paquete de la versión nueva está dañado.");
    case Tipo::disco:
        return loc("No se puede guardar la versión nueva en este ordenador.");
    case Tipo::noArranca:
        return loc("La versión nueva no arranca.");
    }
    return loc("La descarga no ha terminado.");
}

}  // namespace corro
