#pragma once

#include "CorroCore/Casos.h"
#include "CorroCore/MotivoFallo.h"
#include "CorroCore/TextoEnum.h"

#include <QList>

#include <optional>

namespace corro {

namespace fase {
struct Preparada {
    bool operator==(const Preparada&) const = default;
};
struct Grabando {
    bool operator==(const Grabando&) const = default;
};
struct Subiendo {
    bool operator==(const Subiendo&) const = default;
};
struct Procesando {
    bool operator==(const Procesando&) const = default;
};
struct Lista {
    bool operator==(const Lista&) const = default;
};
struct Fallida {
    MotivoFallo motivo;
    bool operator==(const Fallida&) const = default;
};
}  // namespace fase

// Where a meeting stands in its life cycle. Two failed phases are equal only with equal reasons.
class FaseReunion : public Casos<fase::Preparada, fase::Grabando, fase::Subiendo, fase::Procesando,
                                 fase::Lista, fase::Fallida> {
public:
    using Preparada = fase::Preparada;
    using Grabando = fase::Grabando;
    using Subiendo = fase::Subiendo;
    using Procesando = fase::Procesando;
    using Lista = fase::Lista;
    using Fallida = fase::Fallida;
    using Casos::Casos;

    // The phase without its payload, in the same order as the cases.
    enum class Tipo { preparada, grabando, subiendo, procesando, lista, fallida };

    Tipo tipo() const { return static_cast<Tipo>(indice()); }
    // The phase of a kind that carries nothing; none for `fallida`, whose reason must be given.
    static std::optional<FaseReunion> sinMotivo(Tipo tipo);
    // The phases that may follow, in a fixed order; none follows itself and `lista` is final.
    static QList<Tipo> siguientesPosibles(Tipo desde);
    QList<Tipo> siguientesPosibles() const { return siguientesPosibles(tipo()); }

    bool operator==(const FaseReunion&) const = default;
};

template <>
struct NombresEnum<FaseReunion::Tipo> {
    using T = FaseReunion::Tipo;
    static constexpr std::array valores{
        ParNombre<T>{T::preparada, u"preparada"}, ParNombre<T>{T::grabando, u"grabando"},
        ParNombre<T>{T::subiendo, u"subiendo"},   ParNombre<T>{T::procesando, u"procesando"},
        ParNombre<T>{T::lista, u"lista"},         ParNombre<T>{T::fallida, u"fallida"}};
};

// With the payload: two failed phases hash alike only with equal reasons.
size_t qHash(const FaseReunion& f, size_t semilla = 0) noexcept;

inline size_t qHash(FaseReunion::Tipo t, size_t semilla = 0) noexcept {
    return ::qHash(static_cast<int>(t), semilla);
}

}  // namespace corro
