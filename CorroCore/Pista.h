#pragma once

#include "CorroCore/TextoEnum.h"

#include <QHashFunctions>

namespace corro {

// The track of a chunk: the user's microphone, or the other participants heard through the
// system audio. The text value ("mic", "sistema") is also the JSON form.
enum class Pista { mic, sistema };

template <>
struct NombresEnum<Pista> {
    static constexpr std::array valores{ParNombre<Pista>{Pista::mic, u"mic"},
                                        ParNombre<Pista>{Pista::sistema, u"sistema"}};
};

inline size_t qHash(Pista p, size_t semilla = 0) noexcept {
    return ::qHash(static_cast<int>(p), semilla);
}

}  // namespace corro
