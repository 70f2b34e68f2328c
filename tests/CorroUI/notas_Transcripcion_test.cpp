// The transcript loader: what each answer of the fetch shows, and a retry after a failure.
#include "CorroUI/notas/TranscripcionModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QCoroTimer>

using namespace corro;

namespace {

using Estado = TranscripcionModelo::Estado;

struct Respuesta {
    bool falla = false;
    std::optional<QString> texto;
};

TranscripcionModelo::Lector lector(QList<Respuesta>& guion, int& llamadas) {
    return [&guion, &llamadas](QUuid) -> QCoro::Task<std::optional<QString>> {
        ++llamadas;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        const Respuesta r = guion.takeFirst();
        if (r.falla) throw std::runtime_error("sin red");
        co_return r.texto;
    };
}

TEST(Transcripcion, CadaRespuestaSuEstado) {
    struct Caso {
        const char* nombre;
        Respuesta respuesta;
        Estado estado;
        QStringList lineas;
    };
    const Caso casos[] = {
        {"falla", {true, {}}, Estado::fallo, {}},
        {"no la guarda", {false, std::nullopt}, Estado::sinGuardar, {}},
        {"vacía", {false, QString()}, Estado::sinGuardar, {}},
        {"solo saltos de línea", {false, QStringLiteral("\n\n\n")}, Estado::sinGuardar, {}},
        {"una línea en blanco en medio", {false, QStringLiteral("Ana: hola\n\nLuis: adiós")}, Estado::lista,
         {QStringLiteral("Ana: hola"), QStringLiteral("Luis: adiós")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<Respuesta> guion{c.respuesta};
        int llamadas = 0;
        TranscripcionModelo t(QStringLiteral("Plan"), QUuid::createUuid(), lector(guion, llamadas));
        EXPECT_EQ(t.estado(), Estado::cargando);
        pruebas::esperar(t.leer());
        EXPECT_EQ(t.estado(), c.estado);
        EXPECT_EQ(t.lineas(), c.lineas);
        // Copying is offered only with lines.
        t.copiar();
        EXPECT_EQ(t.copiada(), c.estado == Estado::lista);
    }
}

TEST(Transcripcion, ReintentarVuelveACargar) {
    QList<Respuesta> guion{{true, {}}, {false, QStringLiteral("hola")}};
    int llamadas = 0;
    TranscripcionModelo t(QStringLiteral("Plan"), QUuid::createUuid(), lector(guion, llamadas));
    pruebas::esperar(t.leer());
    ASSERT_EQ(t.estado(), Estado::fallo);
    t.cargar();
    EXPECT_EQ(t.estado(), Estado::cargando);
    ASSERT_TRUE(pruebas::esperarQue([&] { return t.estado() != Estado::cargando; }));
    EXPECT_EQ(t.estado(), Estado::lista);
    EXPECT_EQ(llamadas, 2);
}

TEST(Transcripcion, CerradaMientrasCargaNoRompeNada) {
    QList<Respuesta> guion{{false, QStringLiteral("hola")}};
    int llamadas = 0;
    auto t = std::make_unique<TranscripcionModelo>(QStringLiteral("Plan"), QUuid::createUuid(), lector(guion, llamadas));
    t->cargar();
    t.reset();
    ASSERT_TRUE(pruebas::esperarQue([&] { return guion.isEmpty(); }));
    EXPECT_EQ(llamadas, 1);
}

}  // namespace
