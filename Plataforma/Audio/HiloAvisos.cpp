#include "Plataforma/Audio/HiloAvisos.h"

#include <pthread.h>

namespace plataforma {

HiloAvisos::HiloAvisos(std::function<void(unsigned)> entregar)
    : entregar_(std::move(entregar)), hilo_([this] { correr(); }) {}

HiloAvisos::~HiloAvisos() { parar(); }

void HiloAvisos::parar() {
    {
        std::lock_guard cerrojo(mutex_);
        if (parado_) return;
        fin_ = parado_ = true;
    }
    cambio_.notify_one();
    hilo_.join();
}

void HiloAvisos::avisar(unsigned bits) {
    {
        std::lock_guard cerrojo(mutex_);
        pendientes_ |= bits;
    }
    cambio_.notify_one();
}

void HiloAvisos::correr() {
    pthread_setname_np(pthread_self(), "pulso-avisos");
    std::unique_lock cerrojo(mutex_);
    for (;;) {
        cambio_.wait(cerrojo, [this] { return fin_ || pendientes_ != 0; });
        if (fin_) return;
        const unsigned bits = pendientes_;
        pendientes_ = 0;
        cerrojo.unlock();
        entregar_(bits);
        cerrojo.lock();
    }
}

}  // namespace plataforma
