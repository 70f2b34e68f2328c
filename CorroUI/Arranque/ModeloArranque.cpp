#include "CorroUI/Arranque/ModeloArranque.h"

namespace corro {

ModeloArranque::ModeloArranque(Dependencias dependencias, std::shared_ptr<plataforma::Preferencias> defaults,
                               bool repitiendo, QObject* parent)
    : QObject(parent), dependencias_(std::move(dependencias)), defaults_(std::move(defaults)), repitiendo_(repitiendo) {}

}  // namespace corro
