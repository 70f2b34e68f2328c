#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace plataforma {

// Hands notices raised on the sound server's loop thread to a thread of their own, so that the
// receiver may take its own locks and call back into the capture without holding the loop's
// lock. Notices are bits: several raised before delivery arrive as one call.
class HiloAvisos {
public:
    explicit HiloAvisos(std::function<void(unsigned bits)> entregar);
    // Both stop the thread after any delivery under way; they must not run on it (from within
    // `entregar`). Notices raised afterwards are dropped.
    ~HiloAvisos();
    void parar();
    HiloAvisos(const HiloAvisos&) = delete;
    HiloAvisos& operator=(const HiloAvisos&) = delete;

    void avisar(unsigned bits);

private:
    void correr();

    std::function<void(unsigned)> entregar_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    unsigned pendientes_ = 0;
    bool fin_ = false;
    bool parado_ = false;
    std::thread hilo_;
};

}  // namespace plataforma
