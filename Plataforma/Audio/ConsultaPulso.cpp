#include "Plataforma/Audio/ConsultaPulso.h"

namespace plataforma {

ConexionPulso& ConsultaPulso::lista() {
    if (conexion_) {
        ConexionPulso::Cerrojo cerrojo(*conexion_);
        if (conexion_->lista()) return *conexion_;
    }
    conexion_.reset();
    conexion_ = std::make_unique<ConexionPulso>(limite_);
    return *conexion_;
}

}  // namespace plataforma
