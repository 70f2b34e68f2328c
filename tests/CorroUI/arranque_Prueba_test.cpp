#include "tests/CorroUI/DoblesArranque.h"
#include "tests/fixtures/Esperar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corro;
using arranque::DiagnosticoPrueba;

namespace {

using P = PasoArranque;
using T = DiagnosticoPrueba::Tipo;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

ResultadoPrueba picos(double mic, double sistema) { return {mic, sistema, std::nullopt}; }
ResultadoPrueba fallo(FalloCaptura f, double mic = 0.5, double sistema = 0.5) { return {mic, sistema, f}; }

// The verdict: a failure decides alone; otherwise a track is heard only strictly above 0.003,
// and a peak that is not a number is silence.
TEST(DiagnosticoPrueba, Veredicto) {
    struct Caso {
        const char* que;
        ResultadoPrueba resultado;
        DiagnosticoPrueba esperado;
        std::optional<P> arregla;
    };
    const Caso casos[] = {
        {"los dos se oyen", picos(0.2, 0.4), DiagnosticoPrueba::de(T::todoBien), std::nullopt},
        {"los dos justo en el umbral", picos(0.003, 0.003), DiagnosticoPrueba::de(T::todoMudo), P::microfono},
        {"solo el micro", picos(0.0031, 0.0), DiagnosticoPrueba::de(T::sistemaMudo), P::audioSistema},
        {"solo el sistema", picos(0.0, 0.5), DiagnosticoPrueba::de(T::micMudo), P::microfono},
        {"micro sin número", picos(nan, 0.5), DiagnosticoPrueba::de(T::micMudo), P::microfono},
        {"falta el permiso de pantalla con picos altos", fallo(FalloCaptura::SinPermiso{Permiso::pantalla}),
         DiagnosticoPrueba::faltaPermiso(Permiso::pantalla), P::pantalla},
        {"falta el audio del sistema", fallo(FalloCaptura::SinPermiso{Permiso::audioSistema}, 0, 0),
         DiagnosticoPrueba::faltaPermiso(Permiso::audioSistema), P::audioSistema},
        {"sin dispositivo", fallo(FalloCaptura::SinDispositivo{}), DiagnosticoPrueba::de(T::sinDispositivo), std::nullopt},
        {"ya está grabando", fallo(FalloCaptura::Interno{QStringLiteral("ya está grabando")}, 0, 0),
         DiagnosticoPrueba::de(T::otroFallo), std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const DiagnosticoPrueba d(c.resultado);
        EXPECT_EQ(d, c.esperado);
        EXPECT_EQ(d.pasoQueLoArregla(), c.arregla);
    }
}

class PruebaDeGrabacion : public pruebas::ConArranque {
protected:
    // A test that lasts until the model has taken `muestras` samples, then answers `resultado`.
    void durante(int muestras, ResultadoPrueba resultado, std::function<void(int)> alMuestrear = {}) {
        grabadora->alProbar = [this, muestras, resultado, alMuestrear](double segundos) {
            pedidos << segundos;
            return tras(dormidor, muestras, resultado, alMuestrear);
        };
    }
    // Apart from the lambda, which the test may replace while the recorder still runs.
    static QCoro::Task<ResultadoPrueba> tras(std::shared_ptr<pruebas::DormidorPrueba> dormidor, int muestras,
                                             ResultadoPrueba resultado, std::function<void(int)> alMuestrear) {
        while (int(dormidor->esperas.size()) < muestras) {
            if (alMuestrear) alMuestrear(int(dormidor->esperas.size()));
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        co_return resultado;
    }
    QList<double> pedidos;
};

// Levels outside 0...1 are clamped and not-a-number is silence; each list keeps the newest 100;
// the countdown goes 5 to 0 and never below while the recorder is late.
TEST_F(PruebaDeGrabacion, MuestrasYCuentaAtras) {
    auto m = arranque();
    m->ir(P::prueba);
    durante(130, picos(nan, 0.3), [this](int hechas) {
        if (hechas < 20) grabadora->ponerNiveles(0.5, nan);
        else grabadora->ponerNiveles(1.7, -0.2);
    });
    QList<int> segundos;
    QObject::connect(m.get(), &ModeloArranque::segundosQuedanChanged, m.get(), [&] { segundos << m->segundosQuedan(); });
    pruebas::esperar(m->empezarPrueba());

    EXPECT_EQ(pedidos, QList<double>{5.0});
    EXPECT_EQ(m->ondaMic(), QList<double>(100, 1.0));
    EXPECT_EQ(m->ondaSistema(), QList<double>(100, 0.0));
    EXPECT_EQ(segundos, (QList<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(m->segundosQuedan(), 0);
    // The sampler slept 50 ms between samples and stopped with the answer.
    EXPECT_EQ(dormidor->esperas.front(), std::chrono::milliseconds(50));
    const auto esperas = dormidor->esperas.size();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_LE(dormidor->esperas.size(), esperas + 1);

    // A peak that is not a number is kept as silence: the meter and the verdict read the same.
    ASSERT_TRUE(m->prueba().es<EstadoPrueba::Terminada>());
    EXPECT_EQ(m->prueba().como<EstadoPrueba::Terminada>()->resultado, picos(0.0, 0.3));
    EXPECT_EQ(m->diagnostico(), DiagnosticoPrueba::de(T::micMudo));
}

// A second start while a test runs does nothing; the first result is the one kept.
TEST_F(PruebaDeGrabacion, SegundoArranqueMientrasGraba) {
    auto m = arranque();
    durante(10, picos(0.5, 0.5));
    auto primera = m->empezarPrueba();
    EXPECT_TRUE(m->prueba().es<EstadoPrueba::Grabando>());
    EXPECT_EQ(m->ondaMic().size(), 1);
    grabadora->alProbar = [](double) -> QCoro::Task<ResultadoPrueba> { co_return picos(0, 0); };
    pruebas::esperar(m->empezarPrueba());
    pruebas::esperar(std::move(primera));
    EXPECT_EQ(pedidos.size(), 1);
    EXPECT_EQ(m->diagnostico(), DiagnosticoPrueba::de(T::todoBien));
}

// Fixing resets the test and goes to the step that fixes the verdict; verdicts without one,
// a test not yet run and a running test are left alone.
TEST_F(PruebaDeGrabacion, Arreglar) {
    struct Caso {
        const char* que;
        ResultadoPrueba resultado;
        P pasoDespues;
        bool reiniciada;
        // This desktop has sound settings to open; the permission they are opened for.
        bool conAjustes = false;
        std::optional<Permiso> mostrado = std::nullopt;
    };
    const Caso casos[] = {
        {"todo bien", picos(0.5, 0.5), P::prueba, false},
        {"sin dispositivo", fallo(FalloCaptura::SinDispositivo{}), P::prueba, false},
        {"otro fallo", fallo(FalloCaptura::Interno{QStringLiteral("x")}), P::prueba, false},
        {"falta la pantalla", fallo(FalloCaptura::SinPermiso{Permiso::pantalla}), P::pantalla, true},
        {"micro mudo", picos(0, 0.5), P::microfono, true},
        {"sistema mudo", picos(0.5, 0), P::audioSistema, true},
        // With the desktop's sound settings at hand the verdict stays beside them.
        {"micro mudo, con ajustes de sonido", picos(0, 0.5), P::prueba, false, true, Permiso::microfono},
        {"todo mudo, con ajustes de sonido", picos(0, 0), P::prueba, false, true, Permiso::microfono},
        {"sistema mudo, con ajustes de sonido", picos(0.5, 0), P::prueba, false, true, Permiso::audioSistema},
        // A missing permission still goes to its step.
        {"falta el micro, con ajustes de sonido", fallo(FalloCaptura::SinPermiso{Permiso::microfono}), P::microfono, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        permisos->conAjustes = c.conAjustes ? QSet<Permiso>{Permiso::microfono, Permiso::audioSistema} : QSet<Permiso>{};
        permisos->mostrados.clear();
        auto m = arranque();
        m->ir(P::prueba);
        m->arreglar();
        EXPECT_TRUE(m->prueba().es<EstadoPrueba::SinEmpezar>());
        durante(int(dormidor->esperas.size()) + 3, c.resultado);
        auto tarea = m->empezarPrueba();
        m->arreglar();
        EXPECT_EQ(m->paso(), P::prueba);
        pruebas::esperar(std::move(tarea));
        const EstadoPrueba terminada = m->prueba();
        m->arreglar();
        EXPECT_EQ(m->paso(), c.pasoDespues);
        EXPECT_EQ(m->prueba(), c.reiniciada ? EstadoPrueba(EstadoPrueba::SinEmpezar{}) : terminada);
        if (c.mostrado) {
            EXPECT_EQ(permisos->mostrados, QList<Permiso>{*c.mostrado});
        } else {
            EXPECT_TRUE(permisos->mostrados.isEmpty());
        }
        // The samples stay until the next test empties them.
        EXPECT_FALSE(m->ondaMic().isEmpty());
        if (!c.reiniciada) continue;
        grabadora->alProbar = {};
        auto otra = m->empezarPrueba();
        EXPECT_EQ(m->ondaMic().size(), 1);
        pruebas::esperar(std::move(otra));
    }
}

// Cancelling a repeated run while the recorder tests lets the recorder finish unseen.
TEST_F(PruebaDeGrabacion, CancelarMientrasGraba) {
    auto app = crear(dependenciasArranque());
    app->restartOnboarding();
    QPointer<ModeloArranque> m = app->arranque();
    ASSERT_TRUE(m);
    bool suelta = false;
    bool respondio = false;
    grabadora->alProbar = [&](double) -> QCoro::Task<ResultadoPrueba> {
        while (!suelta) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        respondio = true;
        co_return picos(0.5, 0.5);
    };
    auto tarea = m->empezarPrueba();
    m->ir(P::conectarIA);
    m->cancelar();
    EXPECT_EQ(app->arranque(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m);
    suelta = true;
    pruebas::esperar(std::move(tarea));
    EXPECT_TRUE(respondio);
}

// The result is stored even when the user has moved to another step meanwhile.
TEST_F(PruebaDeGrabacion, ElResultadoLlegaEnOtroPaso) {
    auto m = arranque(true);
    m->ir(P::prueba);
    durante(5, picos(0.5, 0));
    auto tarea = m->empezarPrueba();
    m->ir(P::dondeVive);
    pruebas::esperar(std::move(tarea));
    EXPECT_EQ(m->paso(), P::dondeVive);
    EXPECT_EQ(m->diagnostico(), DiagnosticoPrueba::de(T::sistemaMudo));
}

}  // namespace
