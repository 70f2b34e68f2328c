#include "CorroUI/orbe/OrbeDinamica.h"

#include <algorithm>
#include <cmath>

namespace corro {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// x eased towards `meta` with time constant `tau`.
void acercar(float& x, float meta, float tau, float dt) { x += (meta - x) * (1 - std::exp(-dt / tau)); }

float envolver(float a) { return std::atan2(std::sin(a), std::cos(a)); }

}  // namespace

OrbeDinamica::Ritmo OrbeDinamica::ritmo(OrbPhase phase, double ladoMenor, bool visible, bool pausedWhenIdle,
                                        bool reducirMovimiento) {
    Ritmo r;
    if (reducirMovimiento) {
        r.fps = 15;
    } else if (phase == OrbPhase::idle) {
        r.fps = 20;
    } else {
        r.fps = ladoMenor >= 100 ? 120 : 60;
    }
    r.pausado = !visible || (phase == OrbPhase::idle && (pausedWhenIdle || reducirMovimiento));
    return r;
}

OrbeDinamica::OrbeDinamica(bool reducirMovimiento)
    : colores(OrbePalette::colors(OrbPhase::idle, false)), colorMeta(colores) {
    if (reducirMovimiento) {
        kick = 0;
        reveal = 1;
    }
}

void OrbeDinamica::setPhase(OrbPhase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    colorMeta = OrbePalette::colors(phase_, claro_);
}

void OrbeDinamica::setClaro(bool claro) {
    if (claro == claro_) return;
    claro_ = claro;
    colorMeta = OrbePalette::colors(phase_, claro_);
    colores = colorMeta;
}

void OrbeDinamica::setTextCount(int n) {
    if (n - textCount_ >= 1) impulsoTexto = std::min(impulsoTexto + float(n - textCount_) / 28, 1.0f);
    textCount_ = n;
}

void OrbeDinamica::fotograma(double ahora, bool reducirMovimiento) {
    const double dt = ultimo_ == 0 ? 1.0 / 60 : std::clamp(ahora - ultimo_, 0.0005, 0.05);
    ultimo_ = ahora;
    avanzar(float(dt), reducirMovimiento);
}

void OrbeDinamica::quieto() {
    reveal = 1;
    kick = 0;
    colores = colorMeta;
}

void OrbeDinamica::avanzar(float dt, bool reducirMovimiento) {
    using P = OrbPhase;
    const float m = reducirMovimiento ? 0 : 1;
    const P f = phase_;

    impulsoTexto *= std::exp(-dt / 0.28f);
    const float g = f == P::recording ? std::clamp(float(level), 0.0f, 1.0f) : f == P::ready ? impulsoTexto : 0;
    acercar(voz, g, voz < g ? 0.06f : 0.22f, dt);
    acercar(envolvente, voz, 0.45f, dt);
    desdeEco += dt;
    if (f == P::ready && voz - envolvente > 0.1f && desdeEco > 0.3f && m > 0) {
        pulseV += 0.5f * voz + 0.25f;
        echo = 0;
        kick = std::max(kick, 0.5f);
        desdeEco = 0;
    }
    if (f == P::uploading && desdeEco > 0.6f && m > 0) {
        echo = 0;
        pulseV += 0.32f;
        desdeEco = 0;
    }

    struct Formas {
        float velocidad, wobble, highlight, trail, awake, near;
    };
    const Formas meta = [&]() -> Formas {
        switch (f) {
        case P::idle: return {0.35f, 0.9f, 1.0f, 1.0f, 0.05f, 0};
        case P::recording:
            return {0.7f + 0.6f * voz, 1 + 0.8f * voz, 1 + 0.4f * voz, 1.0f, 0.05f + 0.3f * voz, 0.35f + 0.9f * voz};
        case P::uploading: return {1.0f, 1.25f, 1.45f, 1.3f, 0.24f, 0};
        case P::processing: return {1.6f, 1.6f, 1.4f, 2.1f, 0.16f, 0};
        case P::ready: return {0.9f + 1.4f * voz, 1 + 1.8f * voz, 1 + 0.7f * voz, 1.0f, 0.08f + 0.4f * voz, 0};
        }
        return {};
    }();
    acercar(velocidad, meta.velocidad, 0.35f, dt);
    acercar(wobble, meta.wobble, 0.12f, dt);
    acercar(highlight, meta.highlight, 0.15f, dt);
    acercar(trail, meta.trail, 0.4f, dt);
    acercar(awake, meta.awake, 0.12f, dt);
    acercar(near, meta.near, 0.12f, dt);

    for (std::size_t i = 0; i < colores.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) acercar(colores[i][c], colorMeta[i][c], 0.35f, dt);
    }

    float rx = 0.006f * std::sin(0.37f * reloj);
    float ry = 0.006f * std::cos(0.29f * reloj);
    if (f == P::recording) {
        rx = 0;
        ry = -(0.035f + 0.06f * voz);
    } else if (f == P::ready) {
        rx = 0.04f * voz * std::cos(orbit);
        ry = 0.04f * voz * std::sin(orbit);
    }
    reachVX += dt * (70 * (m * rx - reachX) - 7 * reachVX);
    reachX += dt * reachVX;
    reachVY += dt * (70 * (m * ry - reachY) - 7 * reachVY);
    reachY += dt * reachVY;

    const float d = m * dt * velocidad;
    t += d;
    reloj += m * dt;
    swirl += 2 * d * (kick + 1);
    echo = std::min(echo + dt / (f == P::uploading ? 0.7f : 1.2f), 1.0f);
    rotation += m * dt * (f == P::processing ? 0.5f : f == P::uploading ? 0.1f : 0.03f);
    if (f == P::recording && m > 0) {
        orbit += (1 - std::exp(-4 * dt)) * envolver(-pi / 2 - orbit);
    } else {
        orbit -= d * (f == P::processing ? 2.8f : 1.0f);
    }
    orbit = envolver(orbit);

    const float w = 2 * pi * reloj;
    float p = 0.008f * std::sin(0.25f * w);
    if (f == P::ready) p = 0.05f * voz;
    if (f == P::recording) p = 0.025f * voz;
    if (f == P::processing) p = 0.012f * std::sin(w / 0.9f);
    pulseV += dt * (-170 * (pulse - m * p) - 11 * pulseV);
    pulse += dt * pulseV;

    kick *= std::exp(-2.5f * dt);
    if (f == P::processing && kick <= 0.35f) kick = 0.35f;
    if (reveal < 1) reveal = std::min(reveal + dt / 0.9f, 1.0f);
}

OrbeDinamica::Uniformes OrbeDinamica::uniformes(float resX, float resY, double ladoMenor) const {
    const float r = reveal;
    const float q = r - 1;
    const float s = std::min(r / 0.55f, 1.0f);
    Uniformes u{};
    u[0] = resX;
    u[1] = resY;
    u[2] = t;
    u[3] = rotation;
    u[4] = reachX;
    u[5] = reachY;
    u[6] = near;
    u[7] = awake;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t c = 0; c < 3; ++c) u[8 + 3 * i + c] = colores[i][c];
    }
    u[17] = 1 / ((0.62f + 0.38f * (1 + 1.2f * q * q + 2.2f * q * q * q)) * 0.86f * (1 + pulse));
    u[18] = wobble;
    u[19] = 1;
    u[20] = 1;
    u[21] = claro_ ? std::min(highlight, 1.1f) : highlight;
    u[22] = swirl;
    u[23] = orbit;
    u[24] = 0.55f * echo;
    u[25] = echo < 1 ? (1 - echo) * (1 - echo) : 0;
    u[26] = s * s * (3 - 2 * s);
    u[27] = !claro_ ? 1.0f : ladoMenor < 64 ? 1.7f : 1.3f;
    u[28] = trail;
    u[29] = claro_ ? 1 : 0;
    return u;
}

}  // namespace corro
