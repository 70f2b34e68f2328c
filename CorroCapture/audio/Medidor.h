#pragma once

#include <span>

namespace corro {

// The level meter of one track. A louder block shows at once; a quieter one lets the shown
// level fall by at most the factor `caida` per measurement, so the display decays smoothly.
class Medidor {
public:
    static constexpr double suelo = -60.0;  // dBFS shown as level 0

    explicit Medidor(double caida) : caida_(caida) {}

    void medir(std::span<const float> muestras);
    void reiniciarPico() { pico_ = 0; }
    // Level 0 … 1 of an RMS amplitude: the floor maps to 0, full scale to 1.
    static double nivelDe(double rms);

    double caida() const { return caida_; }
    double nivel() const { return nivel_; }
    double pico() const { return pico_; }  // highest absolute sample seen, at most 1

private:
    double caida_;
    double nivel_ = 0;
    double pico_ = 0;
};

}  // namespace corro
