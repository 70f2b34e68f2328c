#include "CorroCapture/fuentes/Temporizador.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace corro {

namespace {

class HiloTemporizador {
public:
    HiloTemporizador() : hilo_([this] { bucle(); }) {}
    ~HiloTemporizador() {
        {
            std::lock_guard lock(mutex_);
            salir_ = true;
        }
        aviso_.notify_all();
        hilo_.join();
    }

    void programar(std::chrono::steady_clock::time_point cuando, std::function<void()> accion) {
        {
            std::lock_guard lock(mutex_);
            pendientes_.emplace(cuando, std::move(accion));
        }
        aviso_.notify_all();
    }

private:
    void bucle() {
        pthread_setname_np(pthread_self(), "temporizador");
        std::unique_lock lock(mutex_);
        while (!salir_) {
            if (pendientes_.empty()) {
                aviso_.wait(lock);
                continue;
            }
            const auto primero = pendientes_.begin();
            if (std::chrono::steady_clock::now() < primero->first) {
                aviso_.wait_until(lock, primero->first);
                continue;
            }
            auto accion = std::move(primero->second);
            pendientes_.erase(primero);
            // At exit the global pool may already be gone; a late action is then dropped.
            if (QThreadPool* pool = QThreadPool::globalInstance()) pool->start(std::move(accion));
        }
    }

    std::mutex mutex_;
    std::condition_variable aviso_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> pendientes_;
    bool salir_ = false;
    std::thread hilo_;
};

}  // namespace

void Temporizador::programar(double segundos, std::function<void()> accion) {
    static HiloTemporizador hilo;
    hilo.programar(std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(segundos)),
                   std::move(accion));
}

}  // namespace corro
