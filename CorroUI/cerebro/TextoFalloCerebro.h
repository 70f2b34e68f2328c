#pragma once

#include "CorroCore/servicios/CerebroAutomatico.h"

#include <QString>

#include <optional>

namespace corro {

// What the user and the diagnostic log are told of a preparation for the knowledge base that
// failed: what is wrong and what to do about it.
struct TextoFalloCerebro {
    // The home banner's and the archive settings' text: that the notes could not be prepared and
    // will be tried again, then the cause when it is known.
    static QString aviso(const std::optional<FalloCerebro>& fallo);
    // The cause alone, with what the user can do.
    static QString causa(const FalloCerebro& fallo);
    // One line of the diagnostic log: the meeting, the cause and its detail (paths and system
    // errors only, never the notes' text).
    static QString diagnostico(const FalloCerebro& fallo);
};

}  // namespace corro
