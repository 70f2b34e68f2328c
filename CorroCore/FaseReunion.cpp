#include "CorroCore/FaseReunion.h"

namespace corro {

QList<FaseReunion::Tipo> FaseReunion::siguientesPosibles(Tipo desde) {
    switch (desde) {
    case Tipo::preparada: return {Tipo::grabando, Tipo::fallida};
    case Tipo::grabando: return {Tipo::subiendo, Tipo::fallida};
    case Tipo::subiendo: return {Tipo::procesando, Tipo::fallida};
    case Tipo::procesando: return {Tipo::lista, Tipo::fallida};
    case Tipo::lista: return {};
    case Tipo::fallida: return {Tipo::subiendo, Tipo::procesando};
    }
    return {};
}

}  // namespace corro
