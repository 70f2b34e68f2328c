#pragma once

#include <chrono>
#include <functional>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

namespace plataforma {

// One connection to the sound server: a libpulse threaded main loop (its own thread) and a
// context on it. Built connected or not at all; a connection whose context failed stays dead:
// reconnecting means building a new one.
class ConexionPulso {
public:
    // Both run on the loop's thread with its lock held: they must only hand the news on.
    struct Oyentes {
        // The server's defaults changed, or a sink or source came or went.
        std::function<void()> alCambiarDispositivos;
        // The context failed or ended after it had been ready (server gone, killed, restarted).
        std::function<void()> alCaer;
    };

    // Connects (no autospawn) within `limite`; throws ErrorPulso. With `alCambiarDispositivos`
    // it also subscribes to the server's, sinks' and sources' events.
    explicit ConexionPulso(std::chrono::milliseconds limite, Oyentes oyentes = {});
    ~ConexionPulso();
    ConexionPulso(const ConexionPulso&) = delete;
    ConexionPulso& operator=(const ConexionPulso&) = delete;

    // Every call on the context or its streams happens with the loop's lock held.
    class Cerrojo {
    public:
        explicit Cerrojo(ConexionPulso& conexion);
        ~Cerrojo();
        Cerrojo(const Cerrojo&) = delete;
        Cerrojo& operator=(const Cerrojo&) = delete;

    private:
        pa_threaded_mainloop* bucle_;
    };

    // The rest needs the lock held.
    pa_context* contexto() const { return contexto_; }
    std::chrono::milliseconds limite() const { return limite_; }
    bool lista() const;
    // The context's last error, or PA_ERR_TIMEOUT while it is still good (a wait ran out).
    int codigoDeFallo() const;
    // Waits until `listo()`, the time limit, or the context's death; answers `listo()`.
    bool esperarQue(const std::function<bool()>& listo) { return esperarQue(listo, limite_); }
    bool esperarQue(const std::function<bool()>& listo, std::chrono::milliseconds limite);
    // Waits for `op` to finish and releases it; throws ErrorPulso with `operacion` when it was
    // not started, ran out of time or the context died meanwhile.
    void completar(pa_operation* op, const char* operacion);
    // From a libpulse callback on the loop's thread: wakes whoever waits above.
    void despertar();

private:
    void conectar(Oyentes oyentes);
    void liberar();
    static void alEstado(pa_context* contexto, void* datos);

    std::chrono::milliseconds limite_;
    Oyentes oyentes_;
    pa_threaded_mainloop* bucle_ = nullptr;
    pa_context* contexto_ = nullptr;
    bool fueLista_ = false;
};

}  // namespace plataforma
