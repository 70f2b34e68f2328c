// Tasks taking turns per key: in the order they asked, and without waiting on other keys.
#include "CorroCore/asincronia/Turnos.h"
#include "tests/fixtures/Esperar.h"

#include <QCoroTimer>

using namespace corro;

namespace {

QCoro::Task<void> trabajar(Turnos& turnos, QString clave, QStringList& diario, QString nombre, int ms) {
    const auto turno = co_await turnos.esperar(clave);
    diario << nombre + QStringLiteral(" empieza");
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    diario << nombre + QStringLiteral(" acaba");
}

TEST(Turnos, EnOrdenPorClaveYSinEsperarAOtras) {
    Turnos turnos;
    QStringList diario;
    auto a = trabajar(turnos, QStringLiteral("x"), diario, QStringLiteral("a"), 40);
    auto b = trabajar(turnos, QStringLiteral("x"), diario, QStringLiteral("b"), 1);
    auto c = trabajar(turnos, QStringLiteral("x"), diario, QStringLiteral("c"), 1);
    auto otra = trabajar(turnos, QStringLiteral("y"), diario, QStringLiteral("y"), 1);
    EXPECT_EQ(turnos.enEspera(QStringLiteral("x")), 3);
    pruebas::esperar(std::move(c));
    pruebas::esperar(std::move(otra));
    EXPECT_EQ(diario, (QStringList{QStringLiteral("a empieza"), QStringLiteral("y empieza"), QStringLiteral("y acaba"),
                                   QStringLiteral("a acaba"), QStringLiteral("b empieza"), QStringLiteral("b acaba"),
                                   QStringLiteral("c empieza"), QStringLiteral("c acaba")}));
    EXPECT_EQ(turnos.enEspera(QStringLiteral("x")), 0);
}

TEST(Turnos, UnTurnoSoltadoPorUnFalloPasaAlSiguiente) {
    Turnos turnos;
    QStringList diario;
    auto falla = [&]() -> QCoro::Task<void> {
        const auto turno = co_await turnos.esperar(QStringLiteral("x"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        throw std::runtime_error("roto");
    }();
    auto luego = trabajar(turnos, QStringLiteral("x"), diario, QStringLiteral("luego"), 1);
    EXPECT_THROW(pruebas::esperar(std::move(falla)), std::runtime_error);
    pruebas::esperar(std::move(luego));
    EXPECT_EQ(diario, (QStringList{QStringLiteral("luego empieza"), QStringLiteral("luego acaba")}));
}

}  // namespace
