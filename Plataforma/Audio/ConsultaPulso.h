#pragma once

#include "Plataforma/Audio/ConexionPulso.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace plataforma {

// Questions to the sound server from any thread, over one connection kept between questions
// and rebuilt when the server went away. Nothing the server answers is kept.
class ConsultaPulso {
public:
    explicit ConsultaPulso(std::chrono::milliseconds limite = std::chrono::seconds(2)) : limite_(limite) {}

    // Runs `pregunta(ConexionPulso&)` with the loop's lock held and answers its result;
    // throws ErrorPulso when the server cannot be reached or the question fails.
    template <typename F>
    auto preguntar(F pregunta) {
        std::lock_guard cerrojo(mutex_);
        ConexionPulso& conexion = lista();
        ConexionPulso::Cerrojo bloqueo(conexion);
        return pregunta(conexion);
    }

private:
    ConexionPulso& lista();

    std::chrono::milliseconds limite_;
    std::mutex mutex_;
    std::unique_ptr<ConexionPulso> conexion_;
};

}  // namespace plataforma
