#pragma once

#include <atomic>
#include <exception>
#include <memory>

namespace corro {

// Thrown by Cancelacion::comprobar() once the task was cancelled; launchers treat it as a
// normal end, not a failure.
class TareaCancelada : public std::exception {
public:
    const char* what() const noexcept override { return "tarea cancelada"; }
};

// A cancellation token shared by copy between the owner of a task and the task itself.
// QCoro has no cancellation: a task checks its token after each co_await and stops there.
class Cancelacion {
public:
    Cancelacion() : cancelada_(std::make_shared<std::atomic<bool>>(false)) {}

    void cancelar() const noexcept { cancelada_->store(true, std::memory_order_release); }
    bool cancelada() const noexcept { return cancelada_->load(std::memory_order_acquire); }
    void comprobar() const {
        if (cancelada()) throw TareaCancelada{};
    }

private:
    std::shared_ptr<std::atomic<bool>> cancelada_;
};

}  // namespace corro
