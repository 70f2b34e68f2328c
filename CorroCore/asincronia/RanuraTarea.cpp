#include "CorroCore/asincronia/RanuraTarea.h"

namespace corro {

namespace {

QCoro::Task<void> marcarAlTerminar(QCoro::Task<void> tarea, std::shared_ptr<bool> enMarcha) {
    struct AlSalir {
        std::shared_ptr<bool> enMarcha;
        ~AlSalir() { *enMarcha = false; }
    } alSalir{std::move(enMarcha)};
    co_await std::move(tarea);
}

}  // namespace

RanuraTarea::RanuraTarea(QString nombre, AlFallarTarea alFallar)
    : nombre_(std::move(nombre)), alFallar_(std::move(alFallar)) {
    actual_.cancelar();
}

RanuraTarea::~RanuraTarea() { cancelar(); }

void RanuraTarea::iniciar(const Fabrica& fabrica) {
    cancelar();
    actual_ = Cancelacion{};
    // Each run gets its own flag, so a cancelled run that ends late never clears the new one's.
    enMarcha_ = std::make_shared<bool>(true);
    lanzar(nombre_, marcarAlTerminar(fabrica(actual_), enMarcha_), alFallar_);
}

void RanuraTarea::cancelar() {
    actual_.cancelar();
    if (enMarcha_) *enMarcha_ = false;
}

bool RanuraTarea::activa() const { return enMarcha_ && *enMarcha_ && !actual_.cancelada(); }

}  // namespace corro
