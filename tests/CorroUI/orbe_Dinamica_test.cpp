// The orb's engine without a screen: its colours, its frame pacing, its dynamics stepped by
// elapsed time, and the 30 values it hands the shader.
#include "CorroUI/orbe/OrbeDinamica.h"

#include <gmock/gmock.h>

using namespace corro;
using P = OrbPhase;

namespace {

constexpr float hex(int v) { return float(v) / 255.0f; }

// Runs `segundos` of frames at 60 per second.
void correr(OrbeDinamica& o, double segundos, bool reducir = false) {
    for (int i = 0; i < int(segundos * 60); ++i) o.avanzar(1.0f / 60, reducir);
}

TEST(OrbePalette, ColoresPorFaseYAspecto) {
    struct Caso {
        P fase;
        bool claro;
        int primero;
        int segundo;
    } casos[] = {
        {P::idle, false, 0x7BC35A, 0x3CAFFD},    {P::idle, true, 0x3F7A2E, 0x1B77EC},
        {P::recording, false, 0xFF6B6D, 0xFEE558}, {P::recording, true, 0xD42429, 0x9A7000},
        {P::uploading, false, 0x3CAFFD, 0x7BC35A}, {P::processing, true, 0x6A3EE0, 0x1B77EC},
        {P::ready, false, 0x7BC35A, 0xFEE558},
    };
    for (const auto& c : casos) {
        const ColoresOrbe colores = OrbePalette::colors(c.fase, c.claro);
        EXPECT_EQ(colores[0], (ColorOrbe{hex(c.primero >> 16), hex((c.primero >> 8) & 0xff), hex(c.primero & 0xff)}));
        EXPECT_EQ(colores[1], (ColorOrbe{hex(c.segundo >> 16), hex((c.segundo >> 8) & 0xff), hex(c.segundo & 0xff)}));
        EXPECT_EQ(colores[2], (ColorOrbe{hex(0x0E), hex(0x1A), hex(0x2B)}));
    }
}

TEST(OrbeDinamica, Ritmo) {
    using R = OrbeDinamica::Ritmo;
    struct Caso {
        const char* que;
        P fase;
        double lado;
        bool visible;
        bool pausadoEnReposo;
        bool reducir;
        R esperado;
    } casos[] = {
        {"reposo en el panel", P::idle, 76, true, false, false, {20, false}},
        {"reposo flotante duerme", P::idle, 76, true, true, false, {20, true}},
        {"grabando pequeño", P::recording, 76, true, true, false, {60, false}},
        {"grabando grande", P::processing, 100, true, false, false, {120, false}},
        {"menos movimiento", P::uploading, 200, true, false, true, {15, false}},
        {"menos movimiento en reposo", P::idle, 200, true, false, true, {15, true}},
        {"no se ve", P::recording, 200, false, false, false, {120, true}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(OrbeDinamica::ritmo(c.fase, c.lado, c.visible, c.pausadoEnReposo, c.reducir), c.esperado) << c.que;
    }
}

TEST(OrbeDinamica, PasosDeTiempo) {
    struct Caso {
        const char* que;
        std::vector<double> instantes;
        float reloj;
    } casos[] = {
        {"primer fotograma", {1000}, 1.0f / 60},
        {"un atasco cuenta 0.05", {1000, 1010}, 1.0f / 60 + 0.05f},
        {"uno muy corto cuenta 0.0005", {1000, 1000.0001}, 1.0f / 60 + 0.0005f},
        {"normal", {1000, 1000.01}, 1.0f / 60 + 0.01f},
    };
    for (const auto& c : casos) {
        OrbeDinamica o;
        for (double t : c.instantes) o.fotograma(t, false);
        EXPECT_NEAR(o.reloj, c.reloj, 1e-5) << c.que;
    }
    // After a pause the first frame is again 1/60.
    OrbeDinamica o;
    o.fotograma(1000, false);
    o.pausar();
    o.fotograma(2000, false);
    EXPECT_NEAR(o.reloj, 2.0f / 60, 1e-5);
}

TEST(OrbeDinamica, ProcesandoGiraSiempre) {
    OrbeDinamica o;
    o.setPhase(P::processing);
    correr(o, 10);
    EXPECT_FLOAT_EQ(o.kick, 0.35f);
    OrbeDinamica reposo;
    correr(reposo, 10);
    EXPECT_LT(reposo.kick, 0.001f);
}

TEST(OrbeDinamica, SubiendoEchaEcos) {
    OrbeDinamica o;
    o.setPhase(P::uploading);
    int ecos = 0;
    for (int i = 0; i < 600; ++i) {
        const float echo = o.echo;
        o.avanzar(1.0f / 60, false);
        if (o.echo < echo) ++ecos;
    }
    // One echo about every 0.6 s over 10 s.
    EXPECT_GE(ecos, 15);
    EXPECT_LE(ecos, 17);
}

TEST(OrbeDinamica, MenosMovimientoQuietoPeroVivo) {
    OrbeDinamica o(true);
    EXPECT_EQ(o.reveal, 1);
    EXPECT_EQ(o.kick, 0);
    o.setPhase(P::uploading);
    const float orbit = o.orbit;
    correr(o, 5, true);
    EXPECT_EQ(o.t, 0);
    EXPECT_EQ(o.reloj, 0);
    EXPECT_EQ(o.swirl, 0);
    EXPECT_EQ(o.rotation, 0);
    EXPECT_EQ(o.orbit, orbit);
    EXPECT_NEAR(o.reachX, 0, 1e-4);
    EXPECT_NEAR(o.pulse, 0, 1e-4);
    // No echo is sent out, yet the colours glide to the new phase.
    EXPECT_EQ(o.echo, 1);
    EXPECT_NEAR(o.colores[0][2], o.colorMeta[0][2], 1e-3);
}

TEST(OrbeDinamica, NivelAcotadoYSoloGrabando) {
    struct Caso {
        P fase;
        double nivel;
        float voz;
    } casos[] = {
        {P::recording, 2.0, 1},
        {P::recording, -1, 0},
        {P::recording, 0.5, 0.5},
        {P::processing, 1, 0},
    };
    for (const auto& c : casos) {
        OrbeDinamica o;
        o.setPhase(c.fase);
        o.level = c.nivel;
        correr(o, 3);
        EXPECT_NEAR(o.voz, c.voz, 1e-3) << c.nivel;
    }
}

TEST(OrbeDinamica, ImpulsoDeTexto) {
    OrbeDinamica o;
    o.setTextCount(14);
    EXPECT_FLOAT_EQ(o.impulsoTexto, 0.5f);
    o.setTextCount(10);
    EXPECT_FLOAT_EQ(o.impulsoTexto, 0.5f);
    o.setTextCount(100);
    EXPECT_FLOAT_EQ(o.impulsoTexto, 1);
}

TEST(OrbeDinamica, ListaHablaConElTexto) {
    OrbeDinamica o;
    o.setPhase(P::ready);
    // Without text the ready orb never speaks.
    for (int i = 0; i < 120; ++i) {
        const float echo = o.echo;
        o.avanzar(1.0f / 60, false);
        ASSERT_GE(o.echo, echo);
    }
    o.setTextCount(14);
    int fotos = 0;
    bool hablo = false;
    while (!hablo && fotos < 30) {
        const float echo = o.echo;
        o.avanzar(1.0f / 60, false);
        hablo = o.echo < echo;
        ++fotos;
    }
    EXPECT_TRUE(hablo);
    EXPECT_LT(fotos, 10);
    EXPECT_GT(o.kick, 0.45f);  // kicked to 0.5, one frame of decay
    EXPECT_GT(o.pulseV, 0.25f);
}

TEST(OrbeDinamica, ElAspectoCambiaDeGolpeYLaFaseSeDesliza) {
    OrbeDinamica o;
    o.setClaro(true);
    EXPECT_EQ(o.colores, OrbePalette::colors(P::idle, true));
    o.setPhase(P::recording);
    EXPECT_EQ(o.colores, OrbePalette::colors(P::idle, true));
    o.avanzar(0.1f, false);
    EXPECT_NE(o.colores, OrbePalette::colors(P::idle, true));
    EXPECT_NE(o.colores, OrbePalette::colors(P::recording, true));
    o.quieto();
    EXPECT_EQ(o.colores, OrbePalette::colors(P::recording, true));
    EXPECT_EQ(o.reveal, 1);
}

TEST(OrbeDinamica, Empaquetado) {
    OrbeDinamica o;
    o.quieto();
    o.setPhase(P::uploading);
    o.quieto();
    correr(o, 2);
    o.pulse = 0;
    OrbeDinamica::Uniformes u = o.uniformes(152, 152, 76);
    EXPECT_EQ(u[0], 152);
    EXPECT_FLOAT_EQ(u[17], 1 / 0.86f);
    EXPECT_GT(u[21], 1.4f);
    EXPECT_EQ(u[27], 1);
    EXPECT_EQ(u[29], 0);
    EXPECT_EQ(u[26], 1);
    o.setClaro(true);
    u = o.uniformes(152, 152, 76);
    EXPECT_FLOAT_EQ(u[21], 1.1f);
    EXPECT_FLOAT_EQ(u[27], 1.3f);
    EXPECT_EQ(u[29], 1);
    EXPECT_FLOAT_EQ(o.uniformes(88, 88, 44)[27], 1.7f);
    // The echo ring fades out as it travels.
    o.echo = 0.5f;
    u = o.uniformes(1, 1, 1);
    EXPECT_FLOAT_EQ(u[24], 0.275f);
    EXPECT_FLOAT_EQ(u[25], 0.25f);
    o.echo = 1;
    EXPECT_EQ(o.uniformes(1, 1, 1)[25], 0);
    // Half revealed: the ring is drawn smaller.
    o.reveal = 0.3f;
    EXPECT_GT(o.uniformes(1, 1, 1)[17], 1 / 0.86f);
}

}  // namespace
