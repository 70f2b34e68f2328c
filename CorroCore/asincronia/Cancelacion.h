#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace corro {

// Thrown by Cancelacion::comprobar() once the task was cancelled; launchers treat it as a
// normal end, not a failure.
class TareaCancelada : public std::exception {
public:
    const char* what() const noexcept override { return "tarea cancelada"; }
};

// A cancellation token shared by copy between the owner of a task and the task itself.
// QCoro has no cancellation: a task checks its token after each co_await and stops there. A task
// that waits on something that would not end by itself (a sleep) asks to be told instead.
class Cancelacion {
    struct Estado;

public:
    using Aviso = std::function<void()>;

    // Keeps an aviso registered while it lives; destroying it withdraws the aviso, waiting for a
    // call under way on the cancelling thread, so the aviso never runs after it is gone.
    class Suscripcion {
    public:
        Suscripcion() = default;
        Suscripcion(Suscripcion&& otra) noexcept;
        Suscripcion& operator=(Suscripcion&& otra) noexcept;
        ~Suscripcion();
        Suscripcion(const Suscripcion&) = delete;
        Suscripcion& operator=(const Suscripcion&) = delete;

    private:
        friend class Cancelacion;
        Suscripcion(std::shared_ptr<Estado> estado, std::uint64_t id) : estado_(std::move(estado)), id_(id) {}
        void retirar() noexcept;

        std::shared_ptr<Estado> estado_;
        std::uint64_t id_ = 0;
    };

    Cancelacion();

    // Any thread. Runs every registered aviso once, on this thread.
    void cancelar() const;
    bool cancelada() const noexcept;
    void comprobar() const {
        if (cancelada()) throw TareaCancelada{};
    }
    // `aviso` runs once when the token is cancelled, on the cancelling thread with the token's
    // lock held: it must only hand the news on (post an event), never cancel or subscribe.
    // Already cancelled: it runs at once, here.
    [[nodiscard]] Suscripcion alCancelar(Aviso aviso) const;

private:
    std::shared_ptr<Estado> estado_;
};

}  // namespace corro
