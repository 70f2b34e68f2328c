// The stall tests' beat: a thread held by the program counts, whatever holds it; a thread left
// waiting in its own event loop does not.
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/Latidos.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// The thread kept in its event loop without running its timers until `cuanto` after this is made:
// to the beat, a thread the machine did not run, due and sitting in its loop's wait.
class EsperaEnSuBucle {
public:
    explicit EsperaEnSuBucle(std::chrono::milliseconds cuanto)
        : despertador_([this, cuanto] {
              std::this_thread::sleep_for(cuanto);
              QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { despierto_ = true; }, Qt::QueuedConnection);
          }) {}
    // Joined only here: right after the wait, a join would hold the thread a moment more.
    ~EsperaEnSuBucle() { despertador_.join(); }

    // Until the wake-up comes: events already queued would end a single wait at once.
    void esperar() {
        while (!despierto_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::X11ExcludeTimers);
    }

private:
    std::atomic<bool> despierto_ = false;
    std::thread despertador_;
};

struct Retencion {
    const char* nombre;
    std::function<void()> retener;
};

// Held while the beat runs, or right up to the reading, with no beat after it to close the gap.
class LatidosRetenidos : public testing::TestWithParam<std::tuple<Retencion, bool>> {};

TEST_P(LatidosRetenidos, CuentanComoDelPrograma) {
    const auto& [retencion, hastaLaLectura] = GetParam();
    pruebas::Latidos latidos;
    if (hastaLaLectura) {
        pruebas::esperarQue([] { return false; }, 60ms);
        retencion.retener();
    } else {
        QTimer::singleShot(60ms, retencion.retener);
        pruebas::esperarQue([] { return false; }, 400ms);
    }
    latidos.informar(retencion.nombre);
    EXPECT_GT(latidos.peorRetraso(), 100ms);
}

INSTANTIATE_TEST_SUITE_P(
    Latidos, LatidosRetenidos,
    testing::Combine(testing::Values(Retencion{"dormido", [] { std::this_thread::sleep_for(150ms); }},
                    Retencion{"esperando en poll",
                              [] {
                                  // poll comes back early when the sample's signal arrives.
                                  const auto fin = std::chrono::steady_clock::now() + 150ms;
                                  while (std::chrono::steady_clock::now() < fin) poll(nullptr, 0, 150);
                              }},
                    Retencion{"calculando",
                              [] {
                                  const auto fin = std::chrono::steady_clock::now() + 150ms;
                                  while (std::chrono::steady_clock::now() < fin) {
                                  }
                              }},
                    // A gap that began as the machine's still counts what the program held after it.
                    Retencion{"en su bucle y luego dormido",
                              [] {
                                  EsperaEnSuBucle(200ms).esperar();
                                  std::this_thread::sleep_for(150ms);
                              }}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Retencion, bool>>& caso) {
        std::string nombre = std::get<0>(caso.param).nombre;
        std::replace(nombre.begin(), nombre.end(), ' ', '_');
        return nombre + (std::get<1>(caso.param) ? "_hasta_la_lectura" : "");
    });

// The machine not running the thread while the beat is due and the thread sits in its loop's wait.
// Whether a beat closes the gap (on a busy machine the woken thread may be stopped again, and
// sampled, before the beat runs) or the reading comes first.
class LatidosEnSuBucle : public testing::TestWithParam<bool> {};

TEST_P(LatidosEnSuBucle, NoCuentanComoDelPrograma) {
    const bool hastaLaLectura = GetParam();
    pruebas::Latidos latidos;
    EsperaEnSuBucle espera(200ms);
    const auto esperar = [&] { espera.esperar(); };
    if (hastaLaLectura) {
        pruebas::esperarQue([] { return false; }, 10ms);
        esperar();
    } else {
        QTimer::singleShot(10ms, esperar);
        pruebas::esperarQue([] { return false; }, 400ms);
    }
    latidos.informar(hastaLaLectura ? "esperando en su bucle hasta la lectura" : "esperando en su bucle");
    // The wait is one of them; a busy machine may leave the thread unrun in its loop at other times too.
    EXPECT_GE(latidos.huecosDeLaMaquina(), 1);
    EXPECT_LT(latidos.peorRetraso(), 130ms);
}

INSTANTIATE_TEST_SUITE_P(Latidos, LatidosEnSuBucle, testing::Bool(), [](const testing::TestParamInfo<bool>& caso) {
    return std::string(caso.param ? "hasta_la_lectura" : "cerrado_por_un_latido");
});

}  // namespace
