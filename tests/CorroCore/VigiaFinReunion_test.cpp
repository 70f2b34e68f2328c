#include "CorroCore/VigiaFinReunion.h"

#include "tests/CorroCore/Impresion.h"

#include <gmock/gmock.h>

#include <vector>

using namespace corro;
using Motivo = VigiaFinReunion::Motivo;

namespace {

const QDateTime origen(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
const NivelesPistas sonido{0.6, 0};
const NivelesPistas callado{0.1, 0.05};

struct Pregunta {
    double segundo;
    Motivo motivo;
    bool operator==(const Pregunta&) const = default;
};

void PrintTo(const Pregunta& p, std::ostream* os) {
    *os << (p.motivo == Motivo::silencio ? "silencio" : "llamadaTerminada") << "@" << p.segundo;
}

// Ticks every 0.25 s from `desde` to `hasta` (both included), as the track watch does, and
// collects every question with the second it was asked at.
template <class Niveles, class Llamada>
std::vector<Pregunta> recorrer(VigiaFinReunion& vigia, double desde, double hasta, Niveles niveles,
                               Llamada llamada) {
    std::vector<Pregunta> preguntas;
    for (int paso = int(desde * 4); paso <= int(hasta * 4); ++paso) {
        const double s = paso / 4.0;
        const auto accion = vigia.revisar(niveles(s), llamada(s), origen.addMSecs(qint64(s * 1000)));
        if (accion) preguntas.push_back({s, accion->preguntar});
    }
    return preguntas;
}

auto siempre(NivelesPistas n) {
    return [n](double) { return n; };
}
auto sinDato() {
    return [](double) { return std::optional<bool>(); };
}

}  // namespace

TEST(VigiaFinReunion, SilencioSinSonidoPrevioNuncaPregunta) {
    VigiaFinReunion vigia;
    EXPECT_THAT(recorrer(vigia, 0, 600, siempre(callado), [](double) { return std::optional(false); }),
                testing::IsEmpty());
    EXPECT_FALSE(vigia.algoOido());
    EXPECT_FALSE(vigia.silencioDesde());
}

TEST(VigiaFinReunion, UnaPreguntaPorSilencioYOtraTrasVolverElSonido) {
    VigiaFinReunion vigia;
    // Sound at 0 s and again at 400 s; silence everywhere else.
    const auto niveles = [](double s) { return s == 0 || s == 400 ? sonido : callado; };
    EXPECT_EQ(recorrer(vigia, 0, 0.25, niveles, sinDato()), std::vector<Pregunta>{});
    EXPECT_EQ(vigia.silencioDesde(), origen.addMSecs(250));
    EXPECT_EQ(recorrer(vigia, 0.5, 700, niveles, sinDato()),
              (std::vector<Pregunta>{{180.25, Motivo::silencio}, {580.25, Motivo::silencio}}));
}

TEST(VigiaFinReunion, ElUmbralDeSonidoEsEstricto) {
    struct Caso {
        NivelesPistas niveles;
        bool sonido;
    };
    const Caso casos[] = {{{0.25, 0.25}, false}, {{0.2501, 0}, true}, {{0, 0.2501}, true}, {{0, 0}, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.niveles.mic << ", " << c.niveles.sistema);
        EXPECT_EQ(VigiaFinReunion::haySonido(c.niveles), c.sonido);
    }
}

TEST(VigiaFinReunion, LaLlamadaTerminadaSePreguntaUnaVez) {
    VigiaFinReunion vigia;
    // In a call until 0.75 s, then no call; at 10 s the flag is unknown.
    const auto llamada = [](double s) -> std::optional<bool> {
        if (s == 10) return std::nullopt;
        return s < 1;
    };
    EXPECT_EQ(recorrer(vigia, 0, 120, siempre(callado), llamada),
              (std::vector<Pregunta>{{21, Motivo::llamadaTerminada}}));

    // Seen again in a call: re-armed.
    const auto otraVez = [](double s) { return std::optional<bool>(s < 130); };
    EXPECT_EQ(recorrer(vigia, 120.25, 200, siempre(callado), otraVez),
              (std::vector<Pregunta>{{150, Motivo::llamadaTerminada}}));
}

TEST(VigiaFinReunion, SinLlamadaVistaNuncaPreguntaPorLlamada) {
    VigiaFinReunion vigia;
    EXPECT_THAT(recorrer(vigia, 0, 300, siempre(callado), [](double) { return std::optional(false); }),
                testing::IsEmpty());
}

TEST(VigiaFinReunion, SiCoincidenGanaElSilencioYLaLlamadaQuedaGastada) {
    VigiaFinReunion vigia;
    // The silence starts at 0.25 s (due at 180.25 s); the call ends at 160.25 s (due at 180.25 s).
    const auto niveles = [](double s) { return s == 0 ? sonido : callado; };
    const auto llamada = [](double s) { return std::optional<bool>(s < 160.25); };
    EXPECT_EQ(recorrer(vigia, 0, 400, niveles, llamada),
              (std::vector<Pregunta>{{180.25, Motivo::silencio}}));
}

TEST(VigiaFinReunion, PlazosPropiosYFechasHaciaAtras) {
    VigiaFinReunion vigia(VigiaFinReunion::Plazos{10, 5});
    EXPECT_FALSE(vigia.revisar(sonido, true, origen));
    EXPECT_FALSE(vigia.revisar(callado, false, origen.addSecs(1)));
    // A date before the stored starts gives a negative elapsed time: never due.
    EXPECT_FALSE(vigia.revisar(callado, false, origen.addSecs(-100)));
    const auto accion = vigia.revisar(callado, false, origen.addSecs(6));
    ASSERT_TRUE(accion);
    EXPECT_EQ(accion->preguntar, Motivo::llamadaTerminada);
    EXPECT_EQ(vigia.revisar(callado, false, origen.addSecs(11)), VigiaFinReunion::Accion{Motivo::silencio});
}

TEST(AppsDeLlamada, PrefijosExactosYSensiblesAMayusculas) {
    ASSERT_EQ(AppsDeLlamada::prefijos().size(), 17);
    EXPECT_EQ(AppsDeLlamada::prefijos().first(), QStringLiteral("com.microsoft.teams"));
    EXPECT_EQ(AppsDeLlamada::prefijos().last(), QStringLiteral("com.vivaldi.Vivaldi"));
    struct Caso {
        const char* id;
        bool deLlamada;
    };
    const Caso casos[] = {
        {"us.zoom.", true},           {"us.zoom.xos", true},          {"com.microsoft.teams2", true},
        {"org.mozilla.firefox", true}, {"com.operasoftware.Opera", true}, {"US.ZOOM.xos", false},
        {"com.google.chrome", false}, {"us.zoom", false},             {"", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AppsDeLlamada::esDeLlamada(QString::fromLatin1(c.id)), c.deLlamada);
    }
}
