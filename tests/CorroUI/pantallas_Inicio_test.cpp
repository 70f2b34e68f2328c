// The home screen's rules: the second line and the archive mark of a recent meeting, and what
// the screen offers.
#include "CorroUI/pantallas/FilaReunion.h"
#include "CorroUI/pantallas/InicioModelo.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>

using namespace corro;

namespace {

ActaLista conAcciones(QUuid id, int n) {
    ActaLista a;
    a.id = id;
    for (int i = 0; i < n; ++i) a.acciones << AccionActa{QStringLiteral("hacer %1").arg(i), std::nullopt, false};
    return a;
}

TEST(FilaReunion, Detalle) {
    struct Caso {
        double duracion;
        std::optional<int> acciones;
        QString esperado;
    };
    const QString punto = QStringLiteral(" · ");
    const Caso casos[] = {
        {0, std::nullopt, {}},
        {0, 0, {}},
        {30, std::nullopt, locf("%lld min", {qint64(1)})},
        {120, 1, locf("%lld min", {qint64(2)}) + punto + loc("1 acción")},
        {120, 3, locf("%lld min", {qint64(2)}) + punto + locf("%lld acciones", {qint64(3)})},
        {0, 2, locf("%lld acciones", {qint64(2)})},
        {3540, std::nullopt, locf("%lld min", {qint64(59)})},
        {3600 + 5 * 60, std::nullopt, locf("%lld h %02lld min", {qint64(1), qint64(5)})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        Reunion r = pruebas::reunionEn(FaseReunion::Lista{});
        r.duracion = c.duracion;
        EXPECT_EQ(FilaReunion::detalle(r, c.acciones), c.esperado);
    }
}

TEST(FilaReunion, MarcaDelCerebro) {
    using M = FilaReunion::Marca;
    struct Caso {
        std::optional<EstadoCerebro> estado;
        M marca;
        QString texto;
        QString valor;
        QString pista;
    };
    const QString abre = loc("Abre el acta");
    const Caso casos[] = {
        {std::nullopt, M::ninguna, {}, {}, abre},
        {EstadoCerebro::PorGuardar{}, M::porGuardar, loc("Sin guardar en tu cerebro"), {},
         loc("Abre el acta para guardarla en tu cerebro")},
        {EstadoCerebro::Archivada{}, M::archivada, loc("En tu cerebro"), loc("Guardada en tu cerebro"), abre},
        {EstadoCerebro::EnCola{}, M::ninguna, {}, {}, abre},
        {EstadoCerebro::Pendiente{}, M::ninguna, {}, {}, abre},
        {EstadoCerebro::Aparcada{QStringLiteral("dudosa")}, M::ninguna, {}, {}, abre},
        {EstadoCerebro::Apagado{}, M::ninguna, {}, {}, abre},
    };
    for (const Caso& c : casos) {
        const M m = FilaReunion::marca(c.estado);
        EXPECT_EQ(m, c.marca);
        EXPECT_EQ(FilaReunion::textoMarca(m), c.texto);
        EXPECT_EQ(FilaReunion::valorAccesible(m), c.valor);
        EXPECT_EQ(FilaReunion::pistaAccesible(m), c.pista);
    }
}

class Inicio : public pruebas::ConModelo {};

TEST_F(Inicio, SoloLasCuatroMasRecientesConSusActas) {
    auto m = crear(dependencias());
    InicioModelo inicio;
    inicio.setApp(m.get());
    QAbstractItemModelTester probador(inicio.recientes());
    EXPECT_FALSE(inicio.hayReuniones());

    QList<Reunion> seis;
    for (int i = 0; i < 6; ++i) {
        Reunion r = pruebas::reunionEn(FaseReunion::Lista{});
        r.titulo = QStringLiteral("R%1").arg(i);
        r.duracion = 120;
        seis << r;
    }
    m->setReuniones(seis);
    EXPECT_TRUE(inicio.hayReuniones());
    RecientesModelo& lista = *inicio.recientes();
    ASSERT_EQ(lista.rowCount(), 4);
    EXPECT_EQ(lista.data(lista.index(3), RecientesModelo::titulo).toString(), QStringLiteral("R3"));
    EXPECT_EQ(lista.data(lista.index(0), RecientesModelo::detalle).toString(), locf("%lld min", {qint64(2)}));

    // Notes arriving in this run add their action count to the row.
    enLaNube(*m, conAcciones(seis[0].id(), 1));
    EXPECT_EQ(lista.data(lista.index(0), RecientesModelo::detalle).toString(),
              locf("%lld min", {qint64(2)}) + QStringLiteral(" · ") + loc("1 acción"));
}

// The action count is saved with the meeting: the next launch shows it on the row before the
// notes are fetched again. A saved count that is no number shows none.
TEST_F(Inicio, LaCuentaDeAccionesSigueTrasVolverAAbrir) {
    Reunion una = pruebas::reunionEn(FaseReunion::Lista{});
    una.duracion = 120;
    Reunion otra = pruebas::reunionEn(FaseReunion::Lista{});
    {
        auto antes = crear(dependencias());
        antes->recordarReunionesDeEsteOrdenador();
        antes->setReuniones({una, otra});
        enLaNube(*antes, conAcciones(una.id(), 1));
        enLaNube(*antes, conAcciones(otra.id(), 3));
    }
    QJsonArray guardadas = preferencias->valor(QString::fromLatin1(AppModel::claveReuniones)).toArray();
    ASSERT_EQ(guardadas.size(), 2);
    QJsonObject segunda = guardadas.at(1).toObject();
    segunda.insert(QStringLiteral("acciones"), QStringLiteral("3"));
    guardadas.replace(1, segunda);
    preferencias->poner(QString::fromLatin1(AppModel::claveReuniones), guardadas);

    auto despues = crear(dependencias());
    despues->recordarReunionesDeEsteOrdenador();
    InicioModelo inicio;
    inicio.setApp(despues.get());
    RecientesModelo& lista = *inicio.recientes();
    ASSERT_EQ(lista.rowCount(), 2);
    EXPECT_TRUE(despues->actas().empty());
    EXPECT_EQ(lista.data(lista.index(0), RecientesModelo::detalle).toString(),
              locf("%lld min", {qint64(2)}) + QStringLiteral(" · ") + loc("1 acción"));
    EXPECT_EQ(lista.data(lista.index(1), RecientesModelo::detalle).toString(), QString());
}

TEST_F(Inicio, OpcionesSegunLasDependencias) {
    struct Caso {
        bool capturas;
        bool importar;
    };
    for (const Caso& c : {Caso{false, false}, Caso{true, false}, Caso{false, true}, Caso{true, true}}) {
        Dependencias d = dependencias();
        if (c.capturas) d.capturas = std::make_shared<pruebas::CapturasAjustables>();
        if (c.importar) d.importar = [](QUrl, QUuid) -> QCoro::Task<QList<Trozo>> { co_return {}; };
        auto m = crear(d);
        InicioModelo inicio;
        inicio.setApp(m.get());
        EXPECT_EQ(inicio.conInterruptorCapturas(), c.capturas);
        EXPECT_EQ(inicio.conImportar(), c.importar);
        EXPECT_EQ(inicio.conOpciones(), c.capturas || c.importar);
    }
}

TEST_F(Inicio, ConUnaReunionEnCursoNoSeGrabaPeroElInterruptorSigue) {
    auto m = crear(dependencias());
    InicioModelo inicio;
    inicio.setApp(m.get());
    EXPECT_TRUE(inicio.puedeGrabar());
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Preparada{}));
    EXPECT_FALSE(inicio.puedeGrabar());
    inicio.grabar();
    QCoreApplication::processEvents();
    EXPECT_EQ(grabadora->estado(), EstadoGrabadora{});

    inicio.setConCapturas(true);
    EXPECT_TRUE(m->conCapturas());
    EXPECT_EQ(preferencias->valor(QString::fromLatin1(AppModel::claveCapturas)).toBool(), true);
}

}  // namespace
