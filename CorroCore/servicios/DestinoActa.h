#pragma once

#include "CorroCore/ActaLista.h"

#include <QCoroTask>
#include <QString>

namespace corro {

// A place the finished notes are delivered to. Safe to call from any task.
class DestinoActa {
public:
    virtual ~DestinoActa() = default;

    // A stable identifier of the destination.
    virtual QString id() const = 0;
    // Delivers the notes; throws on failure.
    virtual QCoro::Task<void> entregar(ActaLista acta) = 0;
};

}  // namespace corro
