#include "CorroCapture/llamadas/LlamadaEnCurso.h"

#include "Plataforma/Audio/CapturaPulso.h"

#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/SonidoPrueba.h"

#include <gtest/gtest.h>

#include <optional>

using corro::LlamadaEnCurso;

namespace {

const QString kVacio = QStringLiteral("micro: [] suenan: []");

}  // namespace

// The program's own microphone stream is never listed, even while it records.
TEST(LlamadaEnCurso, ElPropioProgramaNoCuenta) {
    plataforma::CapturaPulso micro(plataforma::OrigenCaptura::microfono, {});
    micro.montar([](const float*, std::size_t, std::int64_t) {});
    LlamadaEnCurso llamada;
    EXPECT_EQ(llamada.ahora(), std::optional<bool>(false));
    EXPECT_EQ(llamada.resumen(), kVacio);
}

// Child processes that record and play are seen at each question, under the identifier of
// their program; only a recording call application makes a call.
TEST(LlamadaEnCurso, VeLosProgramasQueGrabanYSuenan) {
    LlamadaEnCurso llamada;
    std::optional<pruebas::Cliente> grabadora;
    grabadora.emplace(true, QStringLiteral("microvirtual"));
    ASSERT_TRUE(pruebas::esperarQue([&] { return llamada.resumen() == QStringLiteral("micro: [pacat] suenan: []"); }))
        << llamada.resumen().toStdString();
    EXPECT_EQ(llamada.ahora(), std::optional<bool>(false));

    // A call application only playing sound is no call.
    pruebas::Cliente zoom(false, QStringLiteral("altavoz"), {QStringLiteral("--property=application.process.binary=zoom")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return llamada.resumen().endsWith(QStringLiteral("suenan: [us.zoom.xos]")); }))
        << llamada.resumen().toStdString();
    EXPECT_EQ(llamada.ahora(), std::optional<bool>(false));

    pruebas::Cliente navegador(true, QStringLiteral("microvirtual"), {QStringLiteral("--property=application.process.binary=firefox")});
    ASSERT_TRUE(pruebas::esperarQue([&] { return llamada.ahora() == std::optional<bool>(true); }));
    const QString resumen = llamada.resumen();
    EXPECT_TRUE(resumen.contains(QStringLiteral("org.mozilla.firefox"))) << resumen.toStdString();
    EXPECT_TRUE(resumen.startsWith(QStringLiteral("micro: ["))) << resumen.toStdString();

    grabadora.reset();
    ASSERT_TRUE(pruebas::esperarQue(
        [&] { return llamada.resumen() == QStringLiteral("micro: [org.mozilla.firefox] suenan: [us.zoom.xos]"); }))
        << llamada.resumen().toStdString();
}

// Without a server to ask there is no answer, and the summary says nothing.
TEST(LlamadaEnCurso, SinServidorNoHayRespuesta) {
    std::optional<pruebas::ServidorPulsoPropio> servidor;
    servidor.emplace();
    LlamadaEnCurso llamada;
    EXPECT_EQ(llamada.ahora(), std::optional<bool>(false));
    servidor->matar();
    EXPECT_EQ(llamada.ahora(), std::nullopt);
    EXPECT_EQ(llamada.resumen(), kVacio);
    servidor->arrancar();
    EXPECT_EQ(llamada.ahora(), std::optional<bool>(false));
}
