#include "CorroCore/FaseReunion.h"

namespace corro {

std::optional<FaseReunion> FaseReunion::sinMotivo(Tipo tipo) {
    switch (tipo) {
    case Tipo::preparada: return Preparada{};
    case Tipo::grabando: return Grabando{};
    case Tipo::subiendo: return Subiendo{};
    case Tipo::procesando: return Procesando{};
    case Tipo::lista: return Lista{};
    case Tipo::fallida: break;
    }
    return std::nullopt;
}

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

size_t qHash(const FaseReunion& f, size_t semilla) noexcept {
    const auto* fallida = f.como<FaseReunion::Fallida>();
    return qHashMulti(semilla, f.indice(), fallida ? qHash(fallida->motivo) : 0);
}

}  // namespace corro
