// The stall tests' beat: a thread held by the program counts, whatever holds it; a thread left
// waiting in its own event loop does not.
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/Latidos.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Retencion {
    const char* nombre;
    std::function<void()> retener;
};

class LatidosRetenidos : public testing::TestWithParam<Retencion> {};

TEST_P(LatidosRetenidos, CuentanComoDelPrograma) {
    pruebas::Latidos latidos;
    QTimer::singleShot(60ms, GetParam().retener);
    pruebas::esperarQue([] { return false; }, 400ms);
    latidos.informar(GetParam().nombre);
    EXPECT_GT(latidos.peorRetraso(), 100ms);
}

INSTANTIATE_TEST_SUITE_P(
    Latidos, LatidosRetenidos,
    testing::Values(Retencion{"dormido", [] { std::this_thread::sleep_for(150ms); }},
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
                              }}),
    [](const testing::TestParamInfo<Retencion>& caso) {
        std::string nombre = caso.param.nombre;
        std::replace(nombre.begin(), nombre.end(), ' ', '_');
        return nombre;
    });

// A loop that waits for events without running its timers stands for a thread the machine did not
// run: the beat is due, and the thread sits in its loop's wait.
TEST(Latidos, UnHiloEsperandoEnSuBucleNoCuentaComoDelPrograma) {
    pruebas::Latidos latidos;
    std::thread despertador([] {
        std::this_thread::sleep_for(200ms);
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
    });
    QTimer::singleShot(10ms, [] {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::X11ExcludeTimers);
    });
    pruebas::esperarQue([] { return false; }, 400ms);
    despertador.join();
    latidos.informar("esperando en su bucle sin temporizadores");
    EXPECT_EQ(latidos.huecosDeLaMaquina(), 1);
    EXPECT_LT(latidos.peorRetraso(), 130ms);
}

}  // namespace
