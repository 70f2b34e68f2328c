#include "CorroCore/MotivoFallo.h"

#include <type_traits>

namespace corro {

size_t qHash(const MotivoFallo& m, size_t semilla) noexcept {
    const size_t carga = m.visitar([](const auto& caso) -> size_t {
        using C = std::decay_t<decltype(caso)>;
        if constexpr (std::is_same_v<C, MotivoFallo::PistaMuda>) return qHash(caso.pista);
        else if constexpr (std::is_same_v<C, MotivoFallo::SinPermiso>) return qHash(caso.permiso);
        else if constexpr (std::is_same_v<C, MotivoFallo::Servidor>) return qHash(caso.texto);
        else if constexpr (std::is_same_v<C, MotivoFallo::Rescatada>) return ::qHash(caso.cortada);
        else return 0;
    });
    return qHashMulti(semilla, m.indice(), carga);
}

}  // namespace corro
