#include "CorroCapture/audio/ColaSerie.h"

#include <exception>
#include <future>

#include <pthread.h>

namespace corro {

ColaSerie::ColaSerie(const char* nombre) : hilo_([this, nombre] { bucle(nombre); }) {}

ColaSerie::~ColaSerie() {
    {
        std::lock_guard lock(mutex_);
        salir_ = true;
    }
    aviso_.notify_all();
    hilo_.join();
}

void ColaSerie::bucle(const char* nombre) {
    pthread_setname_np(pthread_self(), nombre);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!tareas_.empty()) {
            auto tarea = std::move(tareas_.front());
            tareas_.pop_front();
            lock.unlock();
            tarea();
            lock.lock();
            continue;
        }
        if (salir_) return;
        if (!tick_) {
            aviso_.wait(lock);
            continue;
        }
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora < proximo_) {
            aviso_.wait_until(lock, proximo_);
            continue;
        }
        proximo_ += periodo_;
        if (proximo_ <= ahora) proximo_ = ahora + periodo_;
        auto tick = tick_;
        lock.unlock();
        tick();
        lock.lock();
    }
}

void ColaSerie::sincronico(const std::function<void()>& tarea) {
    if (enLaCola()) {
        tarea();
        return;
    }
    std::promise<void> hecho;
    auto resultado = hecho.get_future();
    {
        std::lock_guard lock(mutex_);
        tareas_.emplace_back([&] {
            try {
                tarea();
                hecho.set_value();
            } catch (...) {
                hecho.set_exception(std::current_exception());
            }
        });
    }
    aviso_.notify_all();
    resultado.get();
}

void ColaSerie::periodico(std::chrono::nanoseconds periodo, std::function<void()> tick) {
    {
        std::lock_guard lock(mutex_);
        periodo_ = periodo;
        proximo_ = std::chrono::steady_clock::now() + periodo;
        tick_ = std::move(tick);
    }
    aviso_.notify_all();
}

void ColaSerie::pararPeriodico() {
    std::lock_guard lock(mutex_);
    tick_ = nullptr;
}

}  // namespace corro
