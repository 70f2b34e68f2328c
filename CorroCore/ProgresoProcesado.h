#pragma once

#include "CorroCore/MotivoFallo.h"
#include "CorroCore/TextoEnum.h"

#include <QHashFunctions>
#include <QSet>

#include <optional>

namespace corro {

// One processing step on the server; the text value is also its form in JSON and in the
// server's answers.
enum class PasoProcesado { transcribir, atribuir, acta, preguntas, cerrar };

template <>
struct NombresEnum<PasoProcesado> {
    using P = PasoProcesado;
    static constexpr std::array valores{
        ParNombre<P>{P::transcribir, u"transcribir"}, ParNombre<P>{P::atribuir, u"atribuir"},
        ParNombre<P>{P::acta, u"acta"}, ParNombre<P>{P::preguntas, u"preguntas"},
        ParNombre<P>{P::cerrar, u"cerrar"}};
};

inline size_t qHash(PasoProcesado p, size_t semilla = 0) noexcept {
    return ::qHash(static_cast<int>(p), semilla);
}

// One progress report of a meeting being processed.
struct ProgresoProcesado {
    QSet<PasoProcesado> hechos;
    std::optional<PasoProcesado> enCurso;
    std::optional<MotivoFallo> fallo;

    // All five steps are done, whatever `enCurso` and `fallo` say.
    bool terminado() const;

    bool operator==(const ProgresoProcesado&) const = default;
};

}  // namespace corro
