#pragma once

namespace corro {

// A gate window that floats over everything and keeps the application's other windows hidden
// while it is up.
class VentanaPuerta {
public:
    virtual ~VentanaPuerta() = default;
    virtual bool mostrada() const = 0;
    // Shows it, or brings it to the front as the key window when it is up already.
    virtual void mostrar() = 0;
    // Takes it down and brings the hidden windows back; nothing when it is not up.
    virtual void quitar() = 0;
};

}  // namespace corro
