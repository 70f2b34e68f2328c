#pragma once

#include "CorroCore/TextoEnum.h"

#include <QString>

namespace corro {

// How speech was attributed to speakers.
struct Atribucion {
    enum class Metodo { pistas, pistaUnica, sinAtribucion };

    // The two recorded tracks separate the speakers unless the server says otherwise.
    Metodo metodo = Metodo::pistas;
    QString pista;
    qint64 trozos = 0;
    qint64 hablantes = 0;

    bool operator==(const Atribucion&) const = default;
};

template <>
struct NombresEnum<Atribucion::Metodo> {
    using M = Atribucion::Metodo;
    static constexpr std::array valores{ParNombre<M>{M::pistas, u"pistas"},
                                        ParNombre<M>{M::pistaUnica, u"pista_unica"},
                                        ParNombre<M>{M::sinAtribucion, u"sin_atribucion"}};
};

// What the knowledge-base archive receives of a meeting beside its notes.
struct MaterialCerebro {
    // The speaker-labelled transcript.
    QString transcripcion;
    Atribucion atribucion;
    // The transcript was cut for length.
    bool truncada = false;

    bool operator==(const MaterialCerebro&) const = default;
};

}  // namespace corro
