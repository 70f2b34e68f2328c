#pragma once

#include "CorroUI/orbe/OrbePalette.h"

#include <array>
#include <numbers>

namespace corro {

// The orb's small physical model: voice, shape, springs, colours and angles, stepped by the
// seconds elapsed since the previous frame. Packs its state into the 30 values the shader reads.
class OrbeDinamica {
public:
    static constexpr int numUniformes = 30;
    using Uniformes = std::array<float, numUniformes>;

    // Frames per second and whether the frame clock stops.
    struct Ritmo {
        int fps = 20;
        bool pausado = true;
        bool operator==(const Ritmo&) const = default;
    };
    // What the pacing reads: the phase, the view's smaller side, whether it can be seen at all.
    static Ritmo ritmo(OrbPhase phase, double ladoMenor, bool visible, bool pausedWhenIdle, bool reducirMovimiento);

    // With less motion the orb starts revealed and without its spin-in.
    explicit OrbeDinamica(bool reducirMovimiento = false);

    OrbPhase phase() const { return phase_; }
    // A new phase re-targets the colours, which then glide there.
    void setPhase(OrbPhase phase);
    // An appearance change takes its colours at once.
    void setClaro(bool claro);
    bool claro() const { return claro_; }
    // The input loudness 0…1, read only while recording.
    double level = 0;
    // A rising text count makes the orb speak: each new text adds 1/28 to the impulse, at most 1.
    void setTextCount(int n);

    // One frame at `ahora` (seconds): the step is the time since the previous frame, held in
    // 0.0005…0.05; the first frame after a start or a pause is 1/60.
    void fotograma(double ahora, bool reducirMovimiento);
    // The clock stopped: the next frame is a first one again.
    void pausar() { ultimo_ = 0; }
    // A still frame of a sleeping orb: fully revealed in its final colours.
    void quieto();
    void avanzar(float dt, bool reducirMovimiento);

    // The 30 shader values for a drawable of `resX` × `resY` pixels whose smaller side is
    // `ladoMenor` points.
    Uniformes uniformes(float resX, float resY, double ladoMenor) const;

    // The state, for the views and the tests.
    float t = 0, reloj = 0, swirl = 0, orbit = std::numbers::pi_v<float> / 2, rotation = 0, echo = 1;
    float reachX = 0, reachY = 0, reachVX = 0, reachVY = 0, near = 0, awake = 0, pulse = 0, pulseV = 0;
    float kick = 1.2f, reveal = 0, voz = 0, envolvente = 0, desdeEco = 1, impulsoTexto = 0;
    float wobble = 1, highlight = 1, trail = 1, velocidad = 0.35f;
    ColoresOrbe colores;
    ColoresOrbe colorMeta;

private:
    OrbPhase phase_ = OrbPhase::idle;
    bool claro_ = false;
    int textCount_ = 0;
    double ultimo_ = 0;
};

}  // namespace corro
