// The tray item's texts and menu as data, for each state of the program, and where the panel
// hangs from it.
#include "CorroUI/barra/MenuBarra.h"
#include "CorroUI/textos/Textos.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;
using namespace corro::barra;

namespace {

const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

EstadoBarra enReposo() {
    EstadoBarra e;
    e.puedeGrabar = true;
    e.statusText = loc("Listo");
    e.ahora = kAhora;
    return e;
}

EstadoBarra grabandoHace(double segundos) {
    EstadoBarra e = enReposo();
    e.puedeGrabar = false;
    e.statusText = loc("Grabando");
    e.grabandoDesde = kAhora.addMSecs(-qint64(segundos * 1000));
    return e;
}

QStringList titulos(const QList<EntradaMenu>& menu) {
    QStringList t;
    for (const EntradaMenu& e : menu) t << (e.tipo == EntradaMenu::Tipo::separador ? QStringLiteral("---") : e.titulo);
    return t;
}

const EntradaMenu* buscar(const QList<EntradaMenu>& menu, Accion a) {
    for (const EntradaMenu& e : menu) {
        if (e.accion == a) return &e;
    }
    return nullptr;
}

TEST(MenuBarra, Reloj) {
    EXPECT_EQ(relojDe(grabandoHace(3599)), QStringLiteral("59:59"));
    EXPECT_EQ(relojDe(grabandoHace(3600)), QStringLiteral("1:00:00"));
    EXPECT_FALSE(relojDe(enReposo()));
    // 300 s recorded before the cut, resumed 10 s ago: the model's start already counts them.
    EXPECT_EQ(relojDe(grabandoHace(310)), QStringLiteral("05:10"));
    EXPECT_EQ(ayuda(grabandoHace(3599)), locf("Tertulio, grabando %@", {QStringLiteral("59:59")}));
    EXPECT_EQ(ayuda(enReposo()), QStringLiteral("Tertulio"));
}

TEST(MenuBarra, Corto) {
    const QString sesenta = QString(QLatin1Char('a')).repeated(60);
    struct Caso {
        QString texto;
        QString esperado;
    } casos[] = {
        {sesenta, sesenta},
        {QStringLiteral("Reunión corta"), QStringLiteral("Reunión corta")},
        // 62 characters whose last blank within the first 59 follows a comma.
        {QStringLiteral("Lanzamiento de la versión nueva, ") + QString(QLatin1Char('x')).repeated(29),
         QStringLiteral("Lanzamiento de la versión nueva…")},
        {QString(QLatin1Char('b')).repeated(70), QString(QLatin1Char('b')).repeated(59) + QChar(0x2026)},
        // A letter with a combining accent is one character.
        {QString(QStringLiteral("e\u0301")).repeated(61), QString(QStringLiteral("e\u0301")).repeated(59) + QChar(0x2026)},
    };
    for (const auto& c : casos) EXPECT_EQ(corto(c.texto, 60), c.esperado) << c.texto.toStdString();
    EXPECT_EQ(casos[2].texto.size(), 62);
}

TEST(MenuBarra, MenuEnReposoSinReuniones) {
    EXPECT_EQ(titulos(menu(enReposo())),
              (QStringList{loc("Grabar reunión"), loc("Abrir Tertulio"), QStringLiteral("---"), loc("Listo"),
                           loc("Todavía no hay reuniones"), QStringLiteral("---"), loc("Ajustes…"),
                           loc("Salir de Tertulio")}));
    EXPECT_TRUE(buscar(menu(enReposo()), Accion::grabar)->activa);
    EXPECT_EQ(buscar(menu(enReposo()), Accion::salir)->atajo, QStringLiteral("Ctrl+Q"));
}

TEST(MenuBarra, MenuPorEstado) {
    struct Caso {
        const char* que;
        EstadoBarra estado;
        Accion primera;
        bool primeraActiva;
        bool captura;
    } casos[] = {
        {"reposo", enReposo(), Accion::grabar, true, false},
        {"reunión aún en marcha", [] { auto e = enReposo(); e.puedeGrabar = false; return e; }(), Accion::grabar,
         false, false},
        {"grabando", grabandoHace(10), Accion::terminar, true, false},
        {"grabando con captura", [] { auto e = grabandoHace(10); e.puedeCapturarAMano = true; return e; }(),
         Accion::terminar, true, true},
        {"parando", [] { auto e = grabandoHace(10); e.parando = true; return e; }(), Accion::terminar, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QList<EntradaMenu> m = menu(c.estado);
        const EntradaMenu* primera = buscar(m, c.primera);
        ASSERT_NE(primera, nullptr);
        EXPECT_EQ(primera->activa, c.primeraActiva);
        EXPECT_EQ(buscar(m, Accion::capturar) != nullptr, c.captura);
        // While recording the clock heads the menu.
        EXPECT_EQ(m.first().titulo.endsWith(QStringLiteral("00:10")), c.estado.grabandoDesde.has_value());
    }
}

TEST(MenuBarra, UltimasReuniones) {
    EstadoBarra e = enReposo();
    e.hayReuniones = true;
    MapaCerebro cerebro;
    for (int i = 0; i < 4; ++i) {
        Reunion r(QUuid::createUuid(), i == 0 ? QStringLiteral("Daily & retro") : QStringLiteral("R%1").arg(i),
                  kAhora.addDays(-i), 0, FaseReunion::Lista{}, {}, false);
        e.recientes << r;
        if (i == 1) cerebro.emplace(r.id(), EstadoCerebro::Archivada{});
        if (i == 2) cerebro.emplace(r.id(), EstadoCerebro::EnCola{});
    }
    e.cerebro = cerebro;
    e.configurando = true;
    const QList<EntradaMenu> m = menu(e);
    QList<EntradaMenu> reuniones;
    for (const EntradaMenu& x : m) {
        if (x.accion == Accion::abrirActa) reuniones << x;
    }
    ASSERT_EQ(reuniones.size(), 4);
    EXPECT_EQ(reuniones[0].titulo, QStringLiteral("Daily & retro · ") + loc("Hoy"));
    EXPECT_EQ(reuniones[1].titulo, QStringLiteral("R1 · ") + loc("Ayer"));
    EXPECT_EQ(reuniones[0].reunion, e.recientes[0].id());
    EXPECT_EQ(reuniones[0].ayuda, QStringLiteral("Daily & retro"));
    EXPECT_THAT((std::vector<bool>{reuniones[0].archivada, reuniones[1].archivada, reuniones[2].archivada}),
                ::testing::ElementsAre(false, true, false));
    EXPECT_TRUE(titulos(m).contains(loc("Últimas reuniones")));
    EXPECT_FALSE(titulos(m).contains(loc("Todavía no hay reuniones")));
    // During the onboarding the settings wait.
    EXPECT_FALSE(buscar(m, Accion::ajustes)->activa);
}

TEST(MenuBarra, Ancla) {
    const Rect icono{1400, 875, 24, 25};
    const QList<std::pair<Rect, Rect>> dos{{{0, 0, 1440, 900}, {0, 0, 1440, 875}},
                                           {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1050}}};
    struct Caso {
        const char* que;
        Punto raton;
        Rect esperado;
    } casos[] = {
        {"en su pantalla", {1410, 890}, icono},
        {"en la barra de la otra", {2000, 1070}, {1988, 1050, 24, 25}},
        {"bajo la barra de la otra", {2000, 500}, icono},
        {"fuera de toda pantalla", {-50, -50}, icono},
    };
    for (const auto& c : casos) EXPECT_EQ(ancla(icono, c.raton, dos), c.esperado) << c.que;
}

TEST(MenuBarra, AnclaSinIcono) {
    const Rect marco{0, 0, 1440, 900};
    struct Caso {
        const char* que;
        Rect visible;
        Punto raton;
        std::optional<Rect> esperado;
    } casos[] = {
        {"barra arriba", {0, 0, 1440, 876}, {700, 890}, Rect{688, 876, 24, 24}},
        {"barra abajo", {0, 30, 1440, 870}, {700, 10}, Rect{688, 0, 24, 30}},
        {"sin área de trabajo", marco, {700, 890}, Rect{688, 878, 24, 24}},
        {"fuera de la pantalla", marco, {-5, -5}, std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(anclaSinIcono(c.raton, {{marco, c.visible}}), c.esperado) << c.que;
}

}  // namespace
