#pragma once

#include <QCoroTask>
#include <QString>

namespace corro {

// The question asked before quitting would interrupt a meeting.
struct TextoSalida {
    QString titulo;
    QString detalle;
    bool operator==(const TextoSalida&) const = default;
};

// Asks the user whether to quit all the same. Replaceable so that quitting is tested without a dialog.
class ConfirmacionSalida {
public:
    virtual ~ConfirmacionSalida() = default;
    // True when the user chose to quit all the same.
    virtual QCoro::Task<bool> confirmar(TextoSalida texto) = 0;
};

}  // namespace corro
