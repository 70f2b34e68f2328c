#pragma once

#include "CorroCore/Pista.h"

#include <QSet>
#include <QString>

#include <optional>

namespace corro {

// The one line under the end button of the recording screen: the most urgent warning about the
// recording, or the reminder to tell the others.
struct AvisoGrabacion {
    // What the line is chosen from.
    struct Estado {
        // The end-of-meeting question, already worded; none while it is not asked.
        std::optional<QString> preguntaFin;
        QSet<Pista> pistasCaidas;
        bool llamadaFaceTime = false;
        std::optional<Pista> pistaMuda;
        bool otrosCallados = false;
    };
    enum class Tono { secundario, cuidado };

    QString texto;
    // The symbol in front of the text (one of the interface's images); empty for the reminder.
    QString simbolo;
    Tono tono = Tono::secundario;
    // Read again by assistive technology as it changes.
    bool cambiante = false;

    // The first warning that holds, in order of urgency.
    static AvisoGrabacion elegir(const Estado& estado);

    bool operator==(const AvisoGrabacion&) const = default;
};

}  // namespace corro
