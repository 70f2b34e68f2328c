#pragma once

#include "CorroUI/modelo/ConfirmacionSalida.h"

#include <QMessageBox>

#include <memory>

namespace corro {

// The standard question dialog: the title as its text, the detail as its informative text, and
// "Seguir aquí" (the default) before "Salir igualmente".
class DialogoSalida final : public ConfirmacionSalida {
public:
    static std::unique_ptr<QMessageBox> construir(const TextoSalida& texto);
    QCoro::Task<bool> confirmar(TextoSalida texto) override;
};

}  // namespace corro
