#pragma once

#include <functional>

namespace corro {

// Runs an action after a delay, on the global thread pool, so that one slow action (a source's
// remount attempt) never holds up the others. The shared equivalent of a global dispatch queue.
class Temporizador {
public:
    using Programar = std::function<void(double segundos, std::function<void()> accion)>;

    static void programar(double segundos, std::function<void()> accion);
};

}  // namespace corro
