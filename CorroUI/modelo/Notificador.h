#pragma once

#include "CorroUI/modelo/AvisoSistema.h"

#include <QUuid>

#include <functional>
#include <optional>

namespace corro {

// Sends desktop notifications and reports what the user does with them. Main thread only.
class Notificador {
public:
    virtual ~Notificador() = default;

    // A click on a notification, with the meeting it carries (none when it carries none).
    std::function<void(std::optional<QUuid>)> alPulsar;
    // The Terminar button of an end-of-meeting question, with the meeting of its id.
    std::function<void(std::optional<QUuid>)> alTerminar;

    virtual void enviar(const AvisoSistema& aviso) = 0;
    // Withdraws the end-of-meeting questions of this meeting that are still shown.
    virtual void retirar(QUuid reunion) { Q_UNUSED(reunion); }
};

}  // namespace corro
