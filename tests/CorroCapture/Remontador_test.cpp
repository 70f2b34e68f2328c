#include "CorroCapture/fuentes/Remontador.h"
#include "CorroCapture/fuentes/Vigilante.h"

#include <gmock/gmock.h>

#include <deque>
#include <future>
#include <thread>

using namespace corro;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A scheduler the test drives: actions wait until the test runs them.
struct Programador {
    std::deque<std::pair<double, std::function<void()>>> cola;
    std::vector<double> esperas;

    Temporizador::Programar funcion() {
        return [this](double segundos, std::function<void()> accion) {
            esperas.push_back(segundos);
            cola.emplace_back(segundos, std::move(accion));
        };
    }
    bool correr() {
        if (cola.empty()) return false;
        auto accion = std::move(cola.front().second);
        cola.pop_front();
        accion();
        return true;
    }
};

FalloCaptura fallo(int n) { return FalloCaptura::Interno{QStringLiteral("intento %1").arg(n)}; }

class RemontadorTest : public ::testing::Test {
protected:
    std::shared_ptr<Remontador> nuevo() {
        return Remontador::crear(
            [this] {
                ++intentos;
                if (alIntentar) alIntentar();
                if (intentos <= fallarHasta) throw fallo(intentos);
            },
            [this](const AvisoFuente& a) { avisos.push_back(a); }, programador.funcion());
    }

    Programador programador;
    int intentos = 0;
    int fallarHasta = 0;
    std::function<void()> alIntentar;
    std::vector<AvisoFuente> avisos;
};

TEST_F(RemontadorTest, AFirstSuccessReportsARemountAndSchedulesNothing) {
    auto remontador = nuevo();
    remontador->nuevaRonda();
    EXPECT_THAT(avisos, ElementsAre(AvisoFuente(aviso_fuente::Remontada{})));
    EXPECT_THAT(programador.cola, IsEmpty());
}

TEST_F(RemontadorTest, FortyFailuresInARowReportTheSourceDownOnceThenBack) {
    fallarHasta = 45;
    auto remontador = nuevo();
    remontador->nuevaRonda();
    while (programador.correr()) {
    }
    EXPECT_EQ(intentos, 46);
    EXPECT_THAT(avisos, ElementsAre(AvisoFuente(aviso_fuente::Caida{fallo(40)}), AvisoFuente(aviso_fuente::Vuelta{})));
    ASSERT_EQ(programador.esperas.size(), 45U);
    EXPECT_EQ(std::count(programador.esperas.begin(), programador.esperas.end(), 0.5), 39);
    EXPECT_EQ(programador.esperas[39], 2.0);
    EXPECT_EQ(programador.esperas.back(), 2.0);
}

// A lost stream (its device or its server died) makes the source down at its first failure; the
// retries keep their pace, nothing is reported twice, and once back a new run of failures without
// a loss waits for the 40th again.
TEST_F(RemontadorTest, ALostSourceIsReportedDownAtItsFirstFailure) {
    fallarHasta = 3;
    auto remontador = nuevo();
    remontador->perdida();
    remontador->nuevaRonda();
    EXPECT_THAT(avisos, ElementsAre(AvisoFuente(aviso_fuente::Caida{fallo(1)})));
    while (programador.correr()) {
    }
    EXPECT_EQ(intentos, 4);
    EXPECT_THAT(avisos, ElementsAre(AvisoFuente(aviso_fuente::Caida{fallo(1)}), AvisoFuente(aviso_fuente::Vuelta{})));
    EXPECT_THAT(programador.esperas, ElementsAre(0.5, 0.5, 0.5));

    avisos.clear();
    fallarHasta = intentos + Remontador::fallosParaCaida;
    remontador->nuevaRonda();
    for (int i = 0; i < 38; ++i) programador.correr();
    EXPECT_THAT(avisos, IsEmpty());
    programador.correr();
    EXPECT_THAT(avisos, ElementsAre(AvisoFuente(aviso_fuente::Caida{fallo(intentos)})));
    EXPECT_EQ(intentos, fallarHasta);
}

TEST_F(RemontadorTest, ANewPassMakesTheScheduledStepStaleButKeepsCounting) {
    fallarHasta = 100;
    auto remontador = nuevo();
    remontador->nuevaRonda();
    for (int i = 0; i < 38; ++i) programador.correr();
    ASSERT_EQ(intentos, 39);
    remontador->nuevaRonda();  // the 40th failure in a row, although in a new pass
    EXPECT_THAT(avisos, ElementsAre(AvisoFuente(aviso_fuente::Caida{fallo(40)})));
    ASSERT_EQ(programador.cola.size(), 2U);
    programador.correr();  // the old pass's step
    EXPECT_EQ(intentos, 40);
    EXPECT_EQ(programador.cola.size(), 1U);
}

TEST_F(RemontadorTest, StoppingDuringAnAttemptIgnoresItsResult) {
    fallarHasta = 1;
    auto remontador = nuevo();
    alIntentar = [&] { remontador->parar(); };
    remontador->nuevaRonda();
    EXPECT_THAT(avisos, IsEmpty());
    EXPECT_THAT(programador.cola, IsEmpty());
    remontador->nuevaRonda();
    EXPECT_EQ(intentos, 1);
}

TEST(Vigilante, AsksForARemountWhenTheBlockCountStandsStill) {
    struct Caso {
        const char* nombre;
        std::vector<std::int64_t> cuentas;
        bool montada;
        int remontes;
    };
    const Caso casos[] = {
        {"still for three samples", {10, 10, 10}, true, 1},
        {"moving", {10, 10, 11}, true, 0},
        {"still, asked again every two samples", {10, 10, 10, 10, 10}, true, 2},
        {"not mounted", {10, 10, 10, 10}, false, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Programador programador;
        auto vigilante = Vigilante::crear(programador.funcion());
        std::size_t muestra = 0;
        int remontes = 0;
        vigilante->empezar(
            2.0, [&] { return std::optional<std::int64_t>(caso.cuentas[muestra++]); }, [&] { return caso.montada; },
            [&] { ++remontes; });
        for (std::size_t i = 0; i < caso.cuentas.size(); ++i) {
            ASSERT_TRUE(programador.correr());
        }
        EXPECT_EQ(remontes, caso.remontes);
        EXPECT_EQ(programador.esperas.front(), 2.0);
        vigilante->parar();
        ASSERT_TRUE(programador.correr());  // the timer's next sample finds it stopped
        EXPECT_FALSE(programador.correr());
    }
}

// When each remount falls tells the counter's rule from its neighbours: the count of still
// samples starts again after a remount (not from where it was, nor with the last count
// forgotten), and survives samples taken while the source is unmounted or has no count.
TEST(Vigilante, TheStillCounterStartsAgainOnlyAfterARemount) {
    struct Muestra {
        std::optional<std::int64_t> cuenta;
        bool montada = true;
    };
    struct Caso {
        const char* nombre;
        std::vector<Muestra> muestras;
        std::vector<int> remontesEn;  // 1-based samples that asked for a remount
    };
    const std::optional<std::int64_t> sin;
    const Caso casos[] = {
        {"still for seven samples", {{10}, {10}, {10}, {10}, {10}, {10}, {10}}, {3, 5, 7}},
        {"moves after a remount", {{10}, {10}, {10}, {11}, {11}, {11}}, {3, 6}},
        {"one move starts the count again", {{5}, {5}, {6}, {6}, {6}, {6}}, {5}},
        {"unmounted samples keep the count", {{10}, {10}, {10, false}, {10}}, {4}},
        {"unmounted samples never count as still", {{10}, {10, false}, {10, false}, {10}}, {}},
        {"samples without a count keep the count", {{10}, {sin}, {10}, {10}}, {4}},
        {"a remount while unmounted never happens", {{10}, {10}, {10, false}, {10, false}, {11}}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Programador programador;
        auto vigilante = Vigilante::crear(programador.funcion());
        std::size_t muestra = 0;
        std::vector<int> remontesEn;
        vigilante->empezar(
            2.0, [&] { return caso.muestras[muestra - 1].cuenta; },
            [&] { return caso.muestras[muestra++].montada; },
            [&] { remontesEn.push_back(int(muestra)); });
        for (std::size_t i = 0; i < caso.muestras.size(); ++i) ASSERT_TRUE(programador.correr());
        EXPECT_EQ(remontesEn, caso.remontesEn);
        vigilante->parar();
    }
}

TEST(Temporizador, RunsTheActionAfterItsDelayOnAnotherThread) {
    std::promise<std::thread::id> hilo;
    const auto inicio = std::chrono::steady_clock::now();
    Temporizador::programar(0.02, [&] { hilo.set_value(std::this_thread::get_id()); });
    auto resultado = hilo.get_future();
    ASSERT_EQ(resultado.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(resultado.get(), std::this_thread::get_id());
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(20));
}

}  // namespace
