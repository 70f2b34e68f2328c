#include "CorroCapture/grabadora/ArranqueFuentes.h"
#include "CorroCapture/grabadora/DiagnosticoPrueba.h"
#include "CorroCapture/grabadora/SesionCaptura.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using corro::ArranqueFuentes;
using corro::DiagnosticoPrueba;
using corro::FalloCaptura;
using corro::MedidaPrueba;
using corro::Permiso;
using corro::SesionCaptura;

namespace {

const FalloCaptura sinMicro = FalloCaptura::SinPermiso{Permiso::microfono};
const FalloCaptura sinSistema = FalloCaptura::SinPermiso{Permiso::audioSistema};
const FalloCaptura sinDispositivo = FalloCaptura::SinDispositivo{};
const FalloCaptura internoA = FalloCaptura::Interno{QStringLiteral("a")};
const FalloCaptura internoB = FalloCaptura::Interno{QStringLiteral("b")};

std::optional<FalloCaptura> veredicto(const std::optional<FalloCaptura>& sistema, const std::optional<FalloCaptura>& mic) {
    try {
        ArranqueFuentes::decidir(sistema, mic);
        return std::nullopt;
    } catch (const FalloCaptura& fallo) {
        return fallo;
    }
}

}  // namespace

// A permission problem always ends the start, the system's first; two failed sources end it
// with the system's failure; a single other failure is left retrying.
TEST(ArranqueFuentes, Decidir) {
    struct Caso {
        std::optional<FalloCaptura> sistema, mic, esperado;
    };
    const Caso casos[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {sinSistema, sinMicro, sinSistema},
        {sinSistema, std::nullopt, sinSistema},
        {internoA, sinMicro, sinMicro},
        {std::nullopt, sinMicro, sinMicro},
        {internoA, internoB, internoA},
        {sinDispositivo, internoB, sinDispositivo},
        {internoA, std::nullopt, std::nullopt},
        {std::nullopt, sinDispositivo, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.sistema ? caso.sistema->what() : "-") + " / " + (caso.mic ? caso.mic->what() : "-"));
        EXPECT_TRUE(veredicto(caso.sistema, caso.mic) == caso.esperado);
    }
}

// The rules of the verdict, first match wins; the peaks always pass through.
TEST(DiagnosticoPrueba, Reglas) {
    using P = MedidaPrueba::PermisoMic;
    const MedidaPrueba::Lectura oida{10, true, 0.5};
    const MedidaPrueba::Lectura muda{10, false, 0};
    const MedidaPrueba::Lectura nada = MedidaPrueba::Lectura::nada();
    struct Caso {
        const char* nombre;
        MedidaPrueba medida;
        std::optional<FalloCaptura> esperado;
    };
    const Caso casos[] = {
        {"todo bien", {P::concedido, oida, oida, true, false, false, std::nullopt}, std::nullopt},
        {"micro denegado", {P::denegado, oida, oida, true, true, true, QStringLiteral("x")}, sinMicro},
        {"sin dispositivo antes que el tap", {P::concedido, oida, oida, true, true, true, std::nullopt}, sinDispositivo},
        {"tap sin respuesta", {P::concedido, oida, oida, true, true, false, std::nullopt}, sinSistema},
        {"interno", {P::concedido, oida, oida, true, false, false, QStringLiteral("x")}, FalloCaptura::Interno{QStringLiteral("x")}},
        {"micro sin bloques, concedido", {P::concedido, nada, oida, true, false, false, std::nullopt}, sinDispositivo},
        {"micro sin bloques, sin decidir", {P::sinDecidir, nada, oida, true, false, false, std::nullopt}, sinMicro},
        {"sistema sin bloques", {P::concedido, oida, nada, false, false, false, std::nullopt}, sinSistema},
        {"campanilla no oída", {P::concedido, oida, muda, true, false, false, std::nullopt}, sinSistema},
        {"sistema mudo sin campanilla", {P::concedido, oida, muda, false, false, false, std::nullopt}, std::nullopt},
        {"micro mudo sin decidir", {P::sinDecidir, muda, oida, true, false, false, std::nullopt}, sinMicro},
        {"micro mudo concedido", {P::concedido, muda, oida, true, false, false, std::nullopt}, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const corro::ResultadoPrueba r = DiagnosticoPrueba::resultado(caso.medida);
        EXPECT_TRUE(r.fallo == caso.esperado) << (r.fallo ? r.fallo->what() : "ninguno");
        EXPECT_EQ(r.picoMic, caso.medida.mic.pico);
        EXPECT_EQ(r.picoSistema, caso.medida.sistema.pico);
    }
}

// A start that answers in time gives its answer or its failure; one that does not gets the
// time-out's failure, and its late answer changes nothing.
TEST(SesionCaptura, ConEspera) {
    EXPECT_NO_THROW(pruebas::esperar(SesionCaptura::conEspera(5, sinMicro, [] {})));
    try {
        pruebas::esperar(SesionCaptura::conEspera(5, sinMicro, [] { throw internoA; }));
        ADD_FAILURE() << "no falló";
    } catch (const FalloCaptura& fallo) {
        EXPECT_TRUE(fallo == internoA) << fallo.what();
    }

    std::atomic<bool> soltar{false};
    std::atomic<bool> terminada{false};
    try {
        pruebas::esperar(SesionCaptura::conEspera(0.1, sinSistema, [&] {
            while (!soltar) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            terminada = true;
            throw internoB;
        }));
        ADD_FAILURE() << "no venció";
    } catch (const FalloCaptura& fallo) {
        EXPECT_TRUE(fallo == sinSistema) << fallo.what();
    }
    soltar = true;
    EXPECT_TRUE(pruebas::esperarQue([&] { return terminada.load(); }));
}
