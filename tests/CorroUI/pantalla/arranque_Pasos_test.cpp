// The onboarding's screens in a real window, driven by clicks and keys over the test doubles,
// photographed at every step and state in both looks.
#include "CorroCloud/PiezasNube.h"
#include "CorroCloud/provisional/CuentaProvisional.h"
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

};

// The copy without a server, over its real offline account: the step says so, offers neither the
// e-mail nor the code, and its one button signs in on this computer and goes on.
TEST_F(PasosArranque, SinServidorSeSigueEnEsteOrdenador) {
    for (const bool oscuro : {false, true}) {
        SCOPED_TRACE(oscuro ? "oscuro" : "claro");
        TemaDePrueba tema(oscuro);
        preferencias->quitar(CuentaProvisional::claveCorreo);
        const PiezasNube piezas = PiezasNube::montar({"web", "1.0", "7", "pc"}, std::nullopt, *preferencias, nullptr, {});
        Dependencias d = dependenciasArranque();
        d.cuenta = piezas.cuenta;
        d.extras = ExtrasNube::de(piezas);
        ModeloArranque m(d, preferencias, false, std::make_shared<DormidorReal>(), std::make_shared<RelojSistema>());
        VentanaDePrueba v(pruebas::kPanelArranque, {{QStringLiteral("modelo"), QVariant::fromValue(&m)}}, {420, 640});
        ASSERT_TRUE(v.cargada());
        v.pulsar("principal");
        ASSERT_EQ(m.paso(), P::cuenta);
        EXPECT_TRUE(v.visible("caraSinServidor"));
        EXPECT_FALSE(v.visible("caraCorreo"));
        EXPECT_FALSE(v.visible("caraCodigo"));
        EXPECT_FALSE(v.visible("entrarConGoogle"));
        EXPECT_FALSE(v.item(QStringLiteral("principal"))->isEnabled());
        EXPECT_EQ(v.texto("textoSinServidor"),
                  loc("No hace falta correo ni código: no se manda nada a ningún sitio. Pulsa «Seguir en este ordenador» para continuar."));
        pruebas::fotoArranque(v, QStringLiteral("cuenta-sin-servidor"));

        v.pulsar("seguirEnEsteOrdenador");
        ASSERT_TRUE(pruebas::esperarQue([&] { return m.paso() == P::microfono; }));
        EXPECT_EQ(preferencias->texto(CuentaProvisional::claveCorreo), QString());
        v.pulsar("atras");
        ASSERT_EQ(m.paso(), P::cuenta);
        EXPECT_TRUE(v.visible("tarjetaDentro"));
        EXPECT_EQ(v.texto("correoDentro"), CuentaProvisional::sinCorreo());
        EXPECT_TRUE(v.item(QStringLiteral("principal"))->isEnabled());
        pruebas::fotoArranque(v, QStringLiteral("cuenta-sin-servidor-dentro"));
    }
}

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

        pruebas::fotoArranque(v, QStringLiteral("bienvenida"));
        EXPECT_FALSE(v.visible("atras"));
        EXPECT_FALSE(v.visible("cancelar"));
        // The step marks of a first run take no clicks.
        v.clic(v.item(QStringLiteral("marca5")));
        EXPECT_EQ(m->paso(), P::bienvenida);
        v.pulsar("principal");
        ASSERT_EQ(m->paso(), P::cuenta);

        // The account: "Continuar" waits for a signed-in user; the code field keeps digits only.
        EXPECT_FALSE(v.item(QStringLiteral("principal"))->isEnabled());
        v.tecla(Qt::Key_Return);
        EXPECT_EQ(m->paso(), P::cuenta);
        pruebas::fotoArranque(v, QStringLiteral("cuenta-correo"));
        v.escribir("campoCorreo", QStringLiteral("ana@empresa.es"));
        v.pulsar("mandarCodigo");
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("caraCodigo"); }));
        EXPECT_EQ(cuenta->correosPedidos, QStringList{QStringLiteral("ana@empresa.es")});
        v.escribir("campoCodigo", QStringLiteral("11-11 11 9"));
        EXPECT_EQ(v.texto("campoCodigo"), QStringLiteral("111111"));
        v.pulsar("entrar");
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("avisoCuenta"); }));
        pruebas::fotoArranque(v, QStringLiteral("cuenta-codigo-mal"));
        v.item(QStringLiteral("campoCodigo"))->setProperty("text", QString());
        v.escribir("campoCodigo", QStringLiteral("246810"));
        v.tecla(Qt::Key_Return);
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("tarjetaDentro"); }));
        EXPECT_EQ(v.texto("correoDentro"), QStringLiteral("ana@empresa.es"));
        pruebas::fotoArranque(v, QStringLiteral("cuenta-dentro"));
        v.pulsar("principal");

        // Permissions: granted goes on; refused with nothing to open says what to do, no button.
        ASSERT_EQ(m->paso(), P::microfono);
        pruebas::fotoArranque(v, QStringLiteral("permiso-microfono"));
        v.pulsar("principal");
        ASSERT_EQ(m->paso(), P::audioSistema);
        EXPECT_FALSE(v.visible("botonPermiso"));
        EXPECT_EQ(v.texto("saltar"), loc("Lo hago luego"));
        pruebas::fotoArranque(v, QStringLiteral("permiso-audio-rechazado"));
        v.pulsar("saltar");
        ASSERT_EQ(m->paso(), P::pantalla);
        EXPECT_EQ(v.texto("saltar"), loc("Ahora no"));
        pruebas::fotoArranque(v, QStringLiteral("permiso-pantalla"));
        v.pulsar("saltar");
        ASSERT_EQ(m->paso(), P::notificaciones);
        pruebas::fotoArranque(v, QStringLiteral("permiso-avisos"));
        // A permission that comes through on its own shows within the refresh, without a click.
        permisos->estados[Permiso::notificaciones] = E::concedido;
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("principal"); }));
        v.pulsar("principal");

        // The test: live meters while it records, then the verdict and its fix.
        ASSERT_EQ(m->paso(), P::prueba);
        pruebas::fotoArranque(v, QStringLiteral("prueba"));
        bool suelta = false;
        grabadora->alProbar = [&suelta](double) { return hastaQue(&suelta, {0.0, 0.4, std::nullopt}); };
        grabadora->ponerNiveles(0.02, 0.5);
        v.pulsar("empezarPrueba");
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->ondaSistema().size() >= 10; }));
        EXPECT_FALSE(v.item(QStringLiteral("atras"))->isEnabled());
        EXPECT_FALSE(v.item(QStringLiteral("principal"))->isEnabled());
        EXPECT_FALSE(v.visible("saltar"));
        pruebas::fotoArranque(v, QStringLiteral("prueba-grabando"));
        suelta = true;
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("diagnostico"); }));
        EXPECT_EQ(v.texto("tituloVeredicto"), loc("Tu micro no trae sonido"));
        EXPECT_EQ(v.texto("arreglar"), loc("Revisar el permiso"));
        EXPECT_EQ(v.texto("saltar"), loc("Seguir sin la prueba"));
        pruebas::fotoArranque(v, QStringLiteral("prueba-micro-mudo"));
        v.pulsar("arreglar");
        ASSERT_EQ(m->paso(), P::microfono);
        m->ir(P::prueba);
        EXPECT_TRUE(pruebas::esperarQue([&] { return v.visible("empezarPrueba"); }));
        grabadora->alProbar = [](double) -> QCoro::Task<ResultadoPrueba> { co_return ResultadoPrueba{0.3, 0.4, std::nullopt}; };
        v.pulsar("empezarPrueba");
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("diagnostico"); }));
        EXPECT_EQ(v.texto("tituloVeredicto"), loc("Todo bien"));
        EXPECT_FALSE(v.visible("probarOtraVez"));
        pruebas::fotoArranque(v, QStringLiteral("prueba-todo-bien"));
        v.pulsar("principal");

        // The AI step: "Ahora no" until an assistant reads the meetings.
        ASSERT_EQ(m->paso(), P::conectarIA);
        EXPECT_EQ(v.texto("saltar"), loc("Ahora no"));
        conexiones->poner(IAConectable::claude, EstadoConexionIA::yaVeReuniones);
        conexiones->poner(IAConectable::cursor, EstadoConexionIA::conectadaSinUso);
        ASSERT_TRUE(pruebas::esperarQue([&] { return v.visible("principal"); }));
        pruebas::fotoArranque(v, QStringLiteral("conectar-ia"));
        v.pulsar("principal");

        // Where it lives: the choice changes only the onboarding until it ends.
        ASSERT_EQ(m->paso(), P::dondeVive);
        pruebas::fotoArranque(v, QStringLiteral("donde-ambos"));
        v.clic(v.item(QStringLiteral("opcion1")));
        EXPECT_EQ(m->dondeVive(), DondeVive::soloBarra);
        pruebas::fotoArranque(v, QStringLiteral("donde-solo-arriba"));
        v.pulsar("principal");
        ASSERT_EQ(m->paso(), P::listo);
        EXPECT_EQ(v.texto("textoListo"), PasoDondeVive::textoListo(DondeVive::soloBarra));
        pruebas::fotoArranque(v, QStringLiteral("listo"));
        EXPECT_EQ(v.texto("principal"), loc("Empezar a usar Tertulio"));
        v.pulsar("principal");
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
        EXPECT_TRUE(v.visible("cancelar"));
        v.clic(v.item(QStringLiteral("marca4")));
        EXPECT_EQ(m->paso(), P::pantalla);
        v.clic(v.item(QStringLiteral("marca1")));
        EXPECT_EQ(m->paso(), P::cuenta);
        pruebas::fotoArranque(v, QStringLiteral("repetida-cuenta"));
        v.pulsar("cancelar");
        EXPECT_EQ(terminados, 1);
    }
}

}  // namespace
