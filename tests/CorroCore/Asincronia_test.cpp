#include "CorroCore/asincronia/Dormidor.h"
#include "CorroCore/asincronia/FinPaso.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroCore/asincronia/RanuraTarea.h"
#include "tests/fixtures/Esperar.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QEventLoop>

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

using namespace corro;
using namespace std::chrono_literals;
using pruebas::esperar;
using pruebas::esperarQue;

namespace {

// Counts its steps; stops at the first co_await after its token is cancelled.
QCoro::Task<void> pasos(Cancelacion token, int* dados, int total) {
    for (int i = 0; i < total; ++i) {
        co_await QCoro::sleepFor(5ms);
        token.comprobar();
        ++*dados;
    }
}

TEST(Asincronia, UnaTareaCanceladaSeParaTrasSuSiguienteEspera) {
    Cancelacion token;
    int dados = 0;
    auto tarea = pasos(token, &dados, 1000);
    ASSERT_TRUE(esperarQue([&] { return dados >= 2; }));
    token.cancelar();
    const int alCancelar = dados;
    EXPECT_THROW(esperar(std::move(tarea)), TareaCancelada);
    EXPECT_LE(dados, alCancelar + 1);
}

TEST(Asincronia, ElDormidorRealDespiertaYComprueba) {
    Cancelacion token;
    DormidorReal dormidor;
    EXPECT_NO_THROW(esperar(dormidor.dormir(1ms, token)));
    token.cancelar();
    EXPECT_THROW(esperar(dormidor.dormir(1ms, token)), TareaCancelada);
}

// A task cancelled during a long back-off stops then, not when the wait would have ended.
TEST(Asincronia, ElDormidorRealSeCortaAlCancelar) {
    Cancelacion token;
    DormidorReal dormidor;
    QTimer::singleShot(20ms, [token] { token.cancelar(); });
    EXPECT_THROW(esperar(dormidor.dormir(std::chrono::minutes(10), token), std::chrono::seconds(20)), TareaCancelada);
}

// A cancel from another thread (a capture thread, a worker) wakes the sleeper on its own thread.
TEST(Asincronia, ElDormidorRealDespiertaAlCancelarDesdeOtroHilo) {
    Cancelacion token;
    DormidorReal dormidor;
    std::thread otro;
    QTimer::singleShot(20ms, [&] { otro = std::thread([token] { token.cancelar(); }); });
    EXPECT_THROW(esperar(dormidor.dormir(std::chrono::minutes(10), token), std::chrono::seconds(20)), TareaCancelada);
    otro.join();
}

// A long wait arms one timer and nothing fires before it ends: an idle program sleeps.
TEST(Asincronia, ElDormidorRealNoDespiertaAntesDeTiempo) {
    struct Disparos : QObject {
        int veces = 0;
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() == QEvent::Timer) ++veces;
            return false;
        }
    } disparos;
    Cancelacion token;
    DormidorReal dormidor;
    auto tarea = dormidor.dormir(std::chrono::minutes(10), token);
    QCoreApplication::instance()->installEventFilter(&disparos);
    QEventLoop bucle;
    QTimer::singleShot(600ms, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
    QCoreApplication::instance()->removeEventFilter(&disparos);
    // The one timer event is the test's own end.
    EXPECT_EQ(disparos.veces, 1);
    token.cancelar();
    EXPECT_THROW(esperar(std::move(tarea), std::chrono::seconds(20)), TareaCancelada);
}

TEST(Asincronia, UnAvisoDeCancelacionCorreUnaVezYNuncaTrasRetirarse) {
    Cancelacion token;
    int avisado = 0;
    int retirado = 0;
    const auto queda = token.alCancelar([&] { ++avisado; });
    { const auto breve = token.alCancelar([&] { ++retirado; }); }
    token.cancelar();
    token.cancelar();
    EXPECT_EQ(avisado, 1);
    EXPECT_EQ(retirado, 0);
    int tarde = 0;
    const auto yaCancelado = token.alCancelar([&] { ++tarde; });
    EXPECT_EQ(tarde, 1);
}

// A step awaited through finDe never throws: its failure comes back as a value, after the wait.
TEST(Asincronia, ElFinDeUnPasoTraeSuFallo) {
    auto paso = [](bool falla) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(1ms);
        if (falla) throw std::runtime_error("sin red");
    };
    EXPECT_TRUE(esperar(finDe(paso(false))).bien());
    const FinPaso fin = esperar(finDe(paso(true)));
    ASSERT_FALSE(fin.bien());
    EXPECT_EQ(textoDeFallo(fin.fallo), QStringLiteral("sin red"));
}

TEST(Asincronia, ElFalloDeUnaTareaLanzadaSeInformaConSuNombre) {
    QString nombre;
    QString texto;
    auto fallida = []() -> QCoro::Task<void> {
        co_await QCoro::sleepFor(1ms);
        throw std::runtime_error("sin red");
    };
    lanzar(QStringLiteral("subida"), fallida(), [&](const QString& n, std::exception_ptr f) {
        nombre = n;
        texto = textoDeFallo(f);
    });
    ASSERT_TRUE(esperarQue([&] { return !nombre.isEmpty(); }));
    EXPECT_EQ(nombre, QStringLiteral("subida"));
    EXPECT_EQ(texto, QStringLiteral("sin red"));
}

TEST(Asincronia, UnaTareaLanzadaQueSeCancelaNoEsUnFallo) {
    bool informado = false;
    Cancelacion token;
    int dados = 0;
    lanzar(QStringLiteral("sondeo"), pasos(token, &dados, 1000),
           [&](const QString&, std::exception_ptr) { informado = true; });
    token.cancelar();
    esperarQue([] { return false; }, 50ms);
    EXPECT_FALSE(informado);
    EXPECT_LE(dados, 1);
}

TEST(Asincronia, LaRanuraCancelaLaTareaAnteriorAlEmpezarOtra) {
    RanuraTarea ranura(QStringLiteral("progreso"));
    int primera = 0;
    int segunda = 0;
    ranura.iniciar([&](Cancelacion t) { return pasos(t, &primera, 1000); });
    ASSERT_TRUE(esperarQue([&] { return primera >= 1; }));
    ranura.iniciar([&](Cancelacion t) { return pasos(t, &segunda, 3); });
    const int primeraAlCambiar = primera;
    ASSERT_TRUE(esperarQue([&] { return segunda == 3; }));
    EXPECT_LE(primera, primeraAlCambiar + 1);
    EXPECT_TRUE(esperarQue([&] { return !ranura.activa(); }));
}

TEST(Asincronia, LaRanuraInformaDelFalloDeSuTarea) {
    QString texto;
    RanuraTarea ranura(QStringLiteral("creacion"),
                       [&](const QString&, std::exception_ptr f) { texto = textoDeFallo(f); });
    ranura.iniciar([](Cancelacion) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(1ms);
        throw std::runtime_error("rechazada");
    });
    ASSERT_TRUE(esperarQue([&] { return !texto.isEmpty(); }));
    EXPECT_EQ(texto, QStringLiteral("rechazada"));
    EXPECT_FALSE(ranura.activa());
}

}  // namespace
