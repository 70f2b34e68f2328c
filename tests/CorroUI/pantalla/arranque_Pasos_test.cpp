// The onboarding's screens in a real window, driven by clicks and keys over the test doubles,
// photographed at every step and state in both looks.
#include "CorroUI/Arranque/PasoDondeVive.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/DoblesArranque.h"
#include "tests/fixtures/Esperar.h"
#include "tests/CorroUI/pantalla/PanelArranque.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QCoroTimer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace corro;
using prueba::TemaDePrueba;
using prueba::VentanaDePrueba;

namespace {

using P = PasoArranque;
using E = EstadoPermiso;

// A recorder test that lasts until the test lets it go.
QCoro::Task<ResultadoPrueba> hastaQue(const bool* suelta, ResultadoPrueba resultado) {
    while (!*suelta) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    co_return resultado;
}

class PasosArranque : public pruebas::ConArranque {
protected:
    // The onboarding on real time, as the window would have it.
    std::unique_ptr<ModeloArranque> enTiempoReal(bool repitiendo) {
        return std::make_unique<ModeloArranque>(dependenciasArranque(), preferencias, repitiendo,
                                                std::make_shared<DormidorReal>(), std::make_shared<RelojSistema>());
    }

    static bool visible(VentanaDePrueba& v, const char* nombre) {
        QQuickItem* item = v.item(QString::fromLatin1(nombre));
        return item && item->isVisible();
    }
    static void escribir(VentanaDePrueba& v, const char* campo, const QString& texto) {
        v.clic(v.item(QString::fromLatin1(campo)));
        for (const QChar c : texto) QTest::keyClick(&v.ventana(), c.toLatin1());
        QTest::qWait(20);
    }
    static void pulsar(VentanaDePrueba& v, const char* nombre) {
        QQuickItem* boton = v.item(QString::fromLatin1(nombre));
        ASSERT_TRUE(boton && boton->isVisible() && boton->isEnabled()) << nombre;
        v.clic(boton);
    }
    // The step's entry has settled before the picture.
    static void foto(VentanaDePrueba& v, const QString& estado) {
        if (qEnvironmentVariableIsEmpty("TERTULIO_CAPTURAS")) return;
        QTest::qWait(400);
        v.capturar(QStringLiteral("arranque"), estado);
    }
    static QString texto(VentanaDePrueba& v, const char* nombre) {
        QQuickItem* item = v.item(QString::fromLatin1(nombre));
        return item ? item->property("text").toString() : QString();
    }
};

// From the welcome to the end with clicks: sign-in by code, a permission refused without any
// setting to open, the test with a silent microphone and its fix, then a good test, the AI step,
// "tray only" and the closing page that follows the choice.
TEST_F(PasosArranque, DeLaBienvenidaAlFinal) {
    for (const bool oscuro : {false, true}) {
        SCOPED_TRACE(oscuro ? "oscuro" : "claro");
        TemaDePrueba tema(oscuro);
        preferencias->quitar(QString::fromLatin1(ModeloArranque::terminadoKey));
        cuenta->poner(EstadoCuenta::SinEntrar{});
        cuenta->correosPedidos.clear();
        conexiones->estados.clear();
        permisos->estados = {{Permiso::microfono, E::concedido},
                             {Permiso::audioSistema, E::falta},
                             {Permiso::pantalla, E::falta},
                             {Permiso::notificaciones, E::sePideAlUsar}};
        auto m = enTiempoReal(false);
        QStringList fin;
        m->alElegirDondeVive = [&](DondeVive d) { fin << corro::texto(d); };
        m->alTerminar = [&] { fin << QStringLiteral("fin"); };
        VentanaDePrueba v(pruebas::kPanelArranque, {{QStringLiteral("modelo"), QVariant::fromValue(m.get())}}, {420, 640});
        ASSERT_TRUE(v.cargada());

        foto(v, QStringLiteral("bienvenida"));
        EXPECT_FALSE(visible(v, "atras"));
        EXPECT_FALSE(visible(v, "cancelar"));
        // The step marks of a first run take no clicks.
        v.clic(v.item(QStringLiteral("marca5")));
        EXPECT_EQ(m->paso(), P::bienvenida);
        pulsar(v, "principal");
        ASSERT_EQ(m->paso(), P::cuenta);

        // The account: "Continuar" waits for a signed-in user; the code field keeps digits only.
        EXPECT_FALSE(v.item(QStringLiteral("principal"))->isEnabled());
        v.tecla(Qt::Key_Return);
        EXPECT_EQ(m->paso(), P::cuenta);
        foto(v, QStringLiteral("cuenta-correo"));
        escribir(v, "campoCorreo", QStringLiteral("ana@empresa.es"));
        pulsar(v, "mandarCodigo");
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "caraCodigo"); }));
        EXPECT_EQ(cuenta->correosPedidos, QStringList{QStringLiteral("ana@empresa.es")});
        escribir(v, "campoCodigo", QStringLiteral("11-11 11 9"));
        EXPECT_EQ(texto(v, "campoCodigo"), QStringLiteral("111111"));
        pulsar(v, "entrar");
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "avisoCuenta"); }));
        foto(v, QStringLiteral("cuenta-codigo-mal"));
        v.item(QStringLiteral("campoCodigo"))->setProperty("text", QString());
        escribir(v, "campoCodigo", QStringLiteral("246810"));
        v.tecla(Qt::Key_Return);
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "tarjetaDentro"); }));
        EXPECT_EQ(texto(v, "correoDentro"), QStringLiteral("ana@empresa.es"));
        foto(v, QStringLiteral("cuenta-dentro"));
        pulsar(v, "principal");

        // Permissions: granted goes on; refused with nothing to open says what to do, no button.
        ASSERT_EQ(m->paso(), P::microfono);
        foto(v, QStringLiteral("permiso-microfono"));
        pulsar(v, "principal");
        ASSERT_EQ(m->paso(), P::audioSistema);
        EXPECT_FALSE(visible(v, "botonPermiso"));
        EXPECT_EQ(texto(v, "saltar"), loc("Lo hago luego"));
        foto(v, QStringLiteral("permiso-audio-rechazado"));
        pulsar(v, "saltar");
        ASSERT_EQ(m->paso(), P::pantalla);
        EXPECT_EQ(texto(v, "saltar"), loc("Ahora no"));
        foto(v, QStringLiteral("permiso-pantalla"));
        pulsar(v, "saltar");
        ASSERT_EQ(m->paso(), P::notificaciones);
        foto(v, QStringLiteral("permiso-avisos"));
        // A permission that comes through on its own shows within the refresh, without a click.
        permisos->estados[Permiso::notificaciones] = E::concedido;
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "principal"); }, std::chrono::seconds(3)));
        pulsar(v, "principal");

        // The test: live meters while it records, then the verdict and its fix.
        ASSERT_EQ(m->paso(), P::prueba);
        foto(v, QStringLiteral("prueba"));
        bool suelta = false;
        grabadora->alProbar = [&suelta](double) { return hastaQue(&suelta, {0.0, 0.4, std::nullopt}); };
        grabadora->ponerNiveles(0.02, 0.5);
        pulsar(v, "empezarPrueba");
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->ondaSistema().size() >= 10; }));
        EXPECT_FALSE(v.item(QStringLiteral("atras"))->isEnabled());
        EXPECT_FALSE(v.item(QStringLiteral("principal"))->isEnabled());
        EXPECT_FALSE(visible(v, "saltar"));
        foto(v, QStringLiteral("prueba-grabando"));
        suelta = true;
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "diagnostico"); }));
        EXPECT_EQ(texto(v, "tituloVeredicto"), loc("Tu micro no trae sonido"));
        EXPECT_EQ(texto(v, "arreglar"), loc("Revisar el permiso"));
        EXPECT_EQ(texto(v, "saltar"), loc("Seguir sin la prueba"));
        foto(v, QStringLiteral("prueba-micro-mudo"));
        pulsar(v, "arreglar");
        ASSERT_EQ(m->paso(), P::microfono);
        m->ir(P::prueba);
        EXPECT_TRUE(pruebas::esperarQue([&] { return visible(v, "empezarPrueba"); }));
        grabadora->alProbar = [](double) -> QCoro::Task<ResultadoPrueba> { co_return ResultadoPrueba{0.3, 0.4, std::nullopt}; };
        pulsar(v, "empezarPrueba");
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "diagnostico"); }));
        EXPECT_EQ(texto(v, "tituloVeredicto"), loc("Todo bien"));
        EXPECT_FALSE(visible(v, "probarOtraVez"));
        foto(v, QStringLiteral("prueba-todo-bien"));
        pulsar(v, "principal");

        // The AI step: "Ahora no" until an assistant reads the meetings.
        ASSERT_EQ(m->paso(), P::conectarIA);
        EXPECT_EQ(texto(v, "saltar"), loc("Ahora no"));
        conexiones->poner(IAConectable::claude, EstadoConexionIA::yaVeReuniones);
        conexiones->poner(IAConectable::cursor, EstadoConexionIA::conectadaSinUso);
        ASSERT_TRUE(pruebas::esperarQue([&] { return visible(v, "principal"); }));
        foto(v, QStringLiteral("conectar-ia"));
        pulsar(v, "principal");

        // Where it lives: the choice changes only the onboarding until it ends.
        ASSERT_EQ(m->paso(), P::dondeVive);
        foto(v, QStringLiteral("donde-ambos"));
        v.clic(v.item(QStringLiteral("opcion1")));
        EXPECT_EQ(m->dondeVive(), DondeVive::soloBarra);
        foto(v, QStringLiteral("donde-solo-arriba"));
        pulsar(v, "principal");
        ASSERT_EQ(m->paso(), P::listo);
        EXPECT_EQ(texto(v, "textoListo"), PasoDondeVive::textoListo(DondeVive::soloBarra));
        foto(v, QStringLiteral("listo"));
        EXPECT_EQ(texto(v, "principal"), loc("Empezar a usar Tertulio"));
        pulsar(v, "principal");
        EXPECT_EQ(fin, (QStringList{QStringLiteral("barra"), QStringLiteral("fin")}));
        EXPECT_FALSE(ModeloArranque::hayQueEnsenar(*preferencias));
    }
}

// A repeated run: "Cancelar" is offered, any step mark jumps to its step, and cancelling ends
// without storing anything.
TEST_F(PasosArranque, RepetidaSeSaltaPorLasMarcasYSeCancela) {
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        cuenta->poner(EstadoCuenta::Dentro{Usuario{QStringLiteral("u1"), QStringLiteral("ana@empresa.es"), {}}});
        auto m = enTiempoReal(true);
        int terminados = 0;
        m->alTerminar = [&] { ++terminados; };
        VentanaDePrueba v(pruebas::kPanelArranque, {{QStringLiteral("modelo"), QVariant::fromValue(m.get())}}, {420, 640});
        ASSERT_TRUE(v.cargada());
        EXPECT_TRUE(visible(v, "cancelar"));
        v.clic(v.item(QStringLiteral("marca4")));
        EXPECT_EQ(m->paso(), P::pantalla);
        v.clic(v.item(QStringLiteral("marca1")));
        EXPECT_EQ(m->paso(), P::cuenta);
        foto(v, QStringLiteral("repetida-cuenta"));
        pulsar(v, "cancelar");
        EXPECT_EQ(terminados, 1);
    }
}

}  // namespace
