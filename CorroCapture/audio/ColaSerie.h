#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace corro {

// A named thread that runs work one piece at a time: a periodic tick and synchronous calls
// from other threads, never overlapping. Ends (after the work in hand) when destroyed.
class ColaSerie {
public:
    // `nombre`: the thread's name as tools show it (at most 15 characters on Linux).
    explicit ColaSerie(const char* nombre);
    ~ColaSerie();
    ColaSerie(const ColaSerie&) = delete;
    ColaSerie& operator=(const ColaSerie&) = delete;

    // Runs `tarea` on the thread and waits for it; its exception is rethrown here.
    void sincronico(const std::function<void()>& tarea);
    // Starts running `tick` every `periodo`, the first time one period from now. A tick that
    // runs late does not make the following ones bunch up.
    void periodico(std::chrono::nanoseconds periodo, std::function<void()> tick);
    // No tick starts after this returns (one already running may finish on the thread).
    void pararPeriodico();
    bool enLaCola() const { return std::this_thread::get_id() == hilo_.get_id(); }

private:
    void bucle(const char* nombre);

    std::mutex mutex_;
    std::condition_variable aviso_;
    std::deque<std::function<void()>> tareas_;
    std::function<void()> tick_;
    std::chrono::nanoseconds periodo_{};
    std::chrono::steady_clock::time_point proximo_;
    bool salir_ = false;
    std::thread hilo_;
};

}  // namespace corro
