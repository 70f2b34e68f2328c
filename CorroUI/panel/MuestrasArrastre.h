#pragma once

#include "CorroUI/panel/Geometria.h"

#include <deque>
#include <utility>

namespace corro {

// The pointer positions of an orb drag, timed in monotonic seconds, from which the throw's
// velocity is measured.
class MuestrasArrastre {
public:
    // Only the movement of this last stretch before the release counts.
    static constexpr double ventana = 0.1;

    void vaciar() { muestras_.clear(); }
    // Keeps the sample and forgets those older than the window before it.
    void anadir(double t, Punto p);
    // Points per second over the samples of the window before `soltar`; none when fewer than
    // two remain, so a release after the pointer rested is not thrown.
    Punto velocidad(double soltar) const;

private:
    std::deque<std::pair<double, Punto>> muestras_;
};

}  // namespace corro
