#pragma once

#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/asincronia/Lanzador.h"

#include <QString>

#include <functional>

namespace corro {

// Holds at most one long-lived task of one kind: starting a new one cancels the previous one,
// which stops after its next co_await.
class RanuraTarea {
public:
    using Fabrica = std::function<QCoro::Task<void>(Cancelacion)>;

    explicit RanuraTarea(QString nombre, AlFallarTarea alFallar = {});
    ~RanuraTarea();
    RanuraTarea(const RanuraTarea&) = delete;
    RanuraTarea& operator=(const RanuraTarea&) = delete;

    void iniciar(const Fabrica& fabrica);
    void cancelar();
    // True from iniciar() until the task ends or is cancelled.
    bool activa() const;

private:
    QString nombre_;
    AlFallarTarea alFallar_;
    Cancelacion actual_;
    std::shared_ptr<bool> enMarcha_;
};

}  // namespace corro
