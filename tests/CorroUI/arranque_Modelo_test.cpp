#include "CorroCloud/PiezasNube.h"
#include "CorroCloud/provisional/CuentaProvisional.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/DoblesArranque.h"
#include "tests/fixtures/Esperar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corro;

namespace {

using P = PasoArranque;
using E = EstadoPermiso;

class Arranque : public pruebas::ConArranque {};

// Forwards and back over all ten steps; entering a permission step or the test reads the
// permissions again, also when the step does not change.
TEST_F(Arranque, PasosAdelanteYAtras) {
    auto m = arranque();
    QSignalSpy pasos(m.get(), &ModeloArranque::pasoChanged);
    m->atras();
    EXPECT_EQ(m->paso(), P::bienvenida);
    EXPECT_EQ(pasos.count(), 0);

    QList<P> vistos;
    for (int i = 0; i < 9; ++i) {
        m->siguiente();
        vistos << m->paso();
    }
    EXPECT_EQ(vistos, (QList<P>{P::cuenta, P::microfono, P::audioSistema, P::pantalla, P::notificaciones, P::prueba,
                                P::conectarIA, P::dondeVive, P::listo}));
    m->atras();
    EXPECT_EQ(m->paso(), P::dondeVive);
    EXPECT_EQ(pasos.count(), 10);

    m->ir(P::prueba);
    permisos->estados[Permiso::pantalla] = E::falta;
    QSignalSpy lecturas(m.get(), &ModeloArranque::permisosChanged);
    m->ir(P::prueba);
    EXPECT_EQ(pasos.count(), 11);
    EXPECT_EQ(lecturas.count(), 1);
    EXPECT_EQ(m->estadosPermisos().value(Permiso::pantalla), E::falta);
    // Other steps leave the last reading as it was.
    permisos->estados[Permiso::pantalla] = E::concedido;
    m->ir(P::conectarIA);
    EXPECT_EQ(m->estado(Permiso::pantalla), E::falta);

    EXPECT_EQ(pasoArranque(-1), std::nullopt);
    EXPECT_EQ(pasoArranque(10), std::nullopt);
    for (Permiso p : todos<Permiso>()) EXPECT_EQ(permisoDe(pasoDe(p)), p);
    EXPECT_EQ(textoIndicador(P::microfono), QStringLiteral("Paso 3 de 10: Micrófono"));
}

// Finishing stores the date, then hands over the placement, then ends; cancelling stores
// nothing, and only a repeated run can be cancelled.
TEST_F(Arranque, TerminarYCancelar) {
    struct Caso {
        const char* que;
        bool repitiendo;
        bool cancelando;
        QStringList llamadas;
        bool guardado;
    };
    const Caso casos[] = {
        {"primera vez, termina", false, false, {"donde barra (guardado)", "fin (guardado)"}, true},
        {"primera vez, cancelar no hace nada", false, true, {}, false},
        {"repetida, termina", true, false, {"donde barra (guardado)", "fin (guardado)"}, true},
        {"repetida, cancela", true, true, {"fin"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        preferencias->quitar(QString::fromLatin1(ModeloArranque::terminadoKey));
        ASSERT_TRUE(ModeloArranque::hayQueEnsenar(*preferencias));
        auto m = arranque(c.repitiendo);
        QStringList llamadas;
        const auto guardado = [&] {
            return ModeloArranque::hayQueEnsenar(*preferencias) ? QString() : QStringLiteral(" (guardado)");
        };
        m->alElegirDondeVive = [&](DondeVive d) { llamadas << QStringLiteral("donde ") + texto(d) + guardado(); };
        m->alTerminar = [&] { llamadas << QStringLiteral("fin") + guardado(); };
        m->setDondeVive(DondeVive::soloBarra);
        m->ir(P::listo);
        if (c.cancelando) {
            m->cancelar();
        } else {
            m->siguiente();
        }
        EXPECT_EQ(llamadas, c.llamadas);
        EXPECT_EQ(!ModeloArranque::hayQueEnsenar(*preferencias), c.guardado);
        EXPECT_EQ(m->paso(), P::listo);
        // The placement is the application model's to store, not the onboarding's.
        EXPECT_FALSE(preferencias->texto(QString::fromLatin1(claveDondeVive)).has_value());
    }
}

// Any value under the key counts, whatever its type.
TEST_F(Arranque, HayQueEnsenarMiraSoloSiLaClaveEsta) {
    const QString clave = QString::fromLatin1(ModeloArranque::terminadoKey);
    for (const QJsonValue& v : {QJsonValue(QStringLiteral("ayer")), QJsonValue(0), QJsonValue(false), QJsonValue(QJsonObject())}) {
        preferencias->poner(clave, v);
        EXPECT_FALSE(ModeloArranque::hayQueEnsenar(*preferencias)) << v.type();
    }
    preferencias->quitar(clave);
    EXPECT_TRUE(ModeloArranque::hayQueEnsenar(*preferencias));
}

// A first launch shows the onboarding; finishing it applies the chosen placement through the
// application model, which then drops the onboarding.
TEST_F(Arranque, PrimeraVezDeLaAplicacion) {
    preferencias->quitar(QString::fromLatin1(ModeloArranque::terminadoKey));
    auto app = crear(dependenciasArranque());
    QPointer<ModeloArranque> m = app->arranque();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->repitiendo());
    EXPECT_EQ(m->dondeVive(), DondeVive::barraYFlotante);
    m->setDondeVive(DondeVive::soloBarra);
    EXPECT_EQ(app->dondeVive(), DondeVive::barraYFlotante);
    m->ir(P::listo);
    m->siguiente();
    EXPECT_EQ(app->arranque(), nullptr);
    EXPECT_EQ(app->dondeVive(), DondeVive::soloBarra);
    EXPECT_EQ(preferencias->texto(QString::fromLatin1(claveDondeVive)), QStringLiteral("barra"));
    EXPECT_FALSE(ModeloArranque::hayQueEnsenar(*preferencias));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m);
    // The next launch starts from the stored placement and shows no onboarding.
    auto otra = crear(dependenciasArranque());
    EXPECT_EQ(otra->arranque(), nullptr);
    EXPECT_EQ(otra->crearArranque(true)->dondeVive(), DondeVive::soloBarra);
}

// Which permission states let the user go on, and which send the request to the settings.
TEST_F(Arranque, ReglasDeLosPermisos) {
    struct Caso {
        Permiso permiso;
        E estado;
        bool pedidoAntes;
        bool resuelto;
        bool vaAAjustes;
    };
    const Caso casos[] = {
        {Permiso::microfono, E::concedido, false, true, false},
        {Permiso::microfono, E::sePideAlUsar, false, false, false},
        {Permiso::microfono, E::falta, false, false, true},
        {Permiso::audioSistema, E::sePideAlUsar, false, true, false},
        {Permiso::audioSistema, E::falta, false, false, true},
        {Permiso::pantalla, E::sePideAlUsar, false, false, false},
        {Permiso::pantalla, E::falta, false, false, false},
        {Permiso::pantalla, E::falta, true, false, true},
        {Permiso::notificaciones, E::sePideAlUsar, false, false, false},
        {Permiso::notificaciones, E::falta, false, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << texto(c.permiso).toStdString() << " " << int(c.estado) << " pedido " << c.pedidoAntes);
        permisos->estados.clear();
        permisos->estados[c.permiso] = c.estado;
        auto m = arranque();
        if (c.pedidoAntes) m->pedir(c.permiso);
        EXPECT_EQ(m->permisoResuelto(c.permiso), c.resuelto);
        EXPECT_EQ(m->vaAAjustes(c.permiso), c.vaAAjustes);
    }
}

// Asking notes the permission, asks the service and reads every state again at once.
TEST_F(Arranque, PedirUnPermiso) {
    permisos->estados[Permiso::microfono] = E::falta;
    auto m = arranque();
    EXPECT_EQ(m->estado(Permiso::microfono), E::falta);
    permisos->estados[Permiso::microfono] = E::concedido;
    m->pedir(Permiso::microfono);
    EXPECT_EQ(permisos->pedidos, QList<Permiso>{Permiso::microfono});
    EXPECT_TRUE(m->pedidos().contains(Permiso::microfono));
    EXPECT_EQ(m->estado(Permiso::microfono), E::concedido);
}

// While a permission step is on screen the states are read every second, and no more once off
// screen or on another step.
TEST_F(Arranque, MiraLosPermisosCadaSegundoMientrasSeVe) {
    auto m = arranque();
    m->mirarPermisos(true);
    permisos->estados[Permiso::microfono] = E::falta;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(dormidor->esperas.empty());
    EXPECT_NE(m->estado(Permiso::microfono), E::falta);
    m->mirarPermisos(false);
    m->ir(P::cuenta);
    m->mirarPermisos(true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(dormidor->esperas.empty());
    m->siguiente();
    ASSERT_EQ(m->paso(), P::microfono);
    permisos->estados[Permiso::microfono] = E::concedido;
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->estado(Permiso::microfono) == E::concedido; }));
    m->siguiente();
    m->siguiente();
    m->siguiente();
    ASSERT_EQ(m->paso(), P::notificaciones);
    m->siguiente();
    ASSERT_EQ(m->paso(), P::prueba);
    QCoreApplication::processEvents();
    {
        const auto esperas = dormidor->esperas.size();
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_LE(dormidor->esperas.size(), esperas + 1);
    }
    m->ir(P::microfono);
    permisos->estados[Permiso::microfono] = E::falta;
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->estado(Permiso::microfono) == E::falta; }));
    EXPECT_EQ(dormidor->esperas.front(), std::chrono::milliseconds(1000));
    m->mirarPermisos(false);
    QCoreApplication::processEvents();
    permisos->estados[Permiso::microfono] = E::concedido;
    const auto esperas = dormidor->esperas.size();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(m->estado(Permiso::microfono), E::falta);
    EXPECT_LE(dormidor->esperas.size(), esperas + 1);
}

TEST_F(Arranque, CorreoValido) {
    const std::pair<const char*, bool> casos[] = {
        {"ana@empresa.es", true},       {"  ana@empresa.es \n", true}, {"ana @empresa.es", false},
        {"@empresa.es", false},         {"ana@empresa", false},        {"ana@empresa.", false},
        {"ana.empresa.es", false},      {"ana@em@presa.es", true},     {"ana@.es", true},
        {"", false},
    };
    auto m = arranque();
    for (const auto& [correo, valido] : casos) {
        m->setCorreo(QString::fromUtf8(correo));
        EXPECT_EQ(m->correoValido(), valido) << correo;
    }
}

// Only the first six ASCII digits of what is typed or pasted reach the code.
TEST_F(Arranque, FiltroDelCodigo) {
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"12 34-56 78", "123456", true},
        {"1234567", "123456", true},
        {"código: 98a76b54", "987654", true},
        {"12345", "12345", false},
        {"١٢٣٤٥٦", "", false},
        {"１２３４５６", "", false},
        {"12٣456", "12456", false},
    };
    auto m = arranque();
    for (const auto& [escrito, queda, valido] : casos) {
        m->ponerCodigo(QString::fromUtf8(escrito));
        EXPECT_EQ(m->codigo(), QString::fromUtf8(queda)) << escrito;
        EXPECT_EQ(m->codigoValido(), valido) << escrito;
    }
}

// Two presses start one request; a refusal leaves a warning and the form as it was; the
// next attempt clears it.
TEST_F(Arranque, PedirElCodigo) {
    auto m = arranque();
    m->setCorreo(QStringLiteral("nada"));
    pruebas::esperar(m->pedirCodigo());
    EXPECT_TRUE(cuenta->correosPedidos.isEmpty());

    m->setCorreo(QStringLiteral(" ana@empresa.es "));
    cuenta->falloPedir = true;
    auto primera = m->pedirCodigo();
    EXPECT_TRUE(m->trabajandoCuenta());
    pruebas::esperar(m->pedirCodigo());
    pruebas::esperar(std::move(primera));
    EXPECT_EQ(cuenta->correosPedidos, QStringList{QStringLiteral("ana@empresa.es")});
    EXPECT_FALSE(m->trabajandoCuenta());
    EXPECT_FALSE(m->codigoEnviado());
    EXPECT_EQ(m->avisoCuenta(),
              loc("No se ha podido mandar el código. Mira que el correo esté bien y vuelve a probar."));

    cuenta->falloPedir = false;
    m->ponerCodigo(QStringLiteral("11"));
    auto segunda = m->pedirCodigo();
    EXPECT_TRUE(m->avisoCuenta().isEmpty());
    pruebas::esperar(std::move(segunda));
    EXPECT_TRUE(m->codigoEnviado());
    EXPECT_TRUE(m->codigo().isEmpty());
    EXPECT_EQ(m->correo(), QStringLiteral(" ana@empresa.es "));
}

// A wrong code leaves a warning and the code in the field; the right one signs in, which
// enables going on; another account signs out and brings the e-mail back.
TEST_F(Arranque, EntrarConElCodigoYUsarOtraCuenta) {
    auto m = arranque();
    int salidasAvisadas = 0;
    m->alSalirDeLaCuenta = [&] { ++salidasAvisadas; };
    m->setCorreo(QStringLiteral("ana@empresa.es"));
    pruebas::esperar(m->pedirCodigo());
    m->ponerCodigo(QStringLiteral("12345"));
    pruebas::esperar(m->entrarConCodigo());
    EXPECT_TRUE(cuenta->codigosProbados.isEmpty());

    m->ponerCodigo(QStringLiteral("111111"));
    auto primera = m->entrarConCodigo();
    pruebas::esperar(m->entrarConCodigo());
    pruebas::esperar(std::move(primera));
    EXPECT_EQ(cuenta->codigosProbados, QStringList{QStringLiteral("111111")});
    EXPECT_EQ(m->avisoCuenta(), loc("Ese código no vale o ha caducado. Pide otro."));
    EXPECT_EQ(m->codigo(), QStringLiteral("111111"));
    EXPECT_FALSE(m->dentro());

    QSignalSpy cuentaCambiada(m.get(), &ModeloArranque::cuentaChanged);
    m->ponerCodigo(QStringLiteral("246810"));
    pruebas::esperar(m->entrarConCodigo());
    EXPECT_TRUE(m->avisoCuenta().isEmpty());
    ASSERT_TRUE(m->dentro());
    EXPECT_EQ(m->dentro()->correo, QStringLiteral("ana@empresa.es"));
    EXPECT_GE(cuentaCambiada.count(), 1);

    EXPECT_TRUE(m->usarOtraCuenta());
    EXPECT_EQ(cuenta->salidas, 1);
    EXPECT_EQ(salidasAvisadas, 1);
    EXPECT_FALSE(m->dentro());
    EXPECT_FALSE(m->codigoEnviado());
    EXPECT_TRUE(m->codigo().isEmpty());
    EXPECT_EQ(m->correo(), QStringLiteral("ana@empresa.es"));
}

// While a meeting is recorded or on its way to notes, neither signing out from the onboarding
// nor repeating the onboarding is allowed: both would take the meeting's screen or account away.
TEST_F(Arranque, NadaDeOtraCuentaNiDeRepetirConUnaReunionEnCurso) {
    cuenta->poner(EstadoCuenta::Dentro{Usuario{QStringLiteral("u1"), QStringLiteral("ana@empresa.es"), {}}});
    const FaseReunion fases[] = {FaseReunion::Grabando{}, FaseReunion::Subiendo{}, FaseReunion::Procesando{}};
    for (const FaseReunion& fase : fases) {
        SCOPED_TRACE(texto(fase.tipo()).toStdString());
        auto app = crear(dependenciasArranque());
        app->restartOnboarding();
        ModeloArranque* m = app->arranque();
        ASSERT_NE(m, nullptr);
        const Reunion enCurso = pruebas::reunionEn(fase);
        app->setReuniones({enCurso});
        app->setEnCurso(enCurso);
        EXPECT_FALSE(m->puedeUsarOtraCuenta());
        EXPECT_FALSE(m->usarOtraCuenta());
        EXPECT_EQ(cuenta->salidas, 0);
        EXPECT_EQ(app->reuniones().size(), 1);
        m->cancelar();
        app->restartOnboarding();
        EXPECT_EQ(app->arranque(), nullptr);

        app->setEnCurso(std::nullopt);
        app->restartOnboarding();
        ASSERT_NE(app->arranque(), nullptr);
        EXPECT_TRUE(app->arranque()->puedeUsarOtraCuenta());
    }
    // A recording the recorder runs counts too, even before the meeting is noted.
    auto app = crear(dependenciasArranque());
    grabadora->ponerEstado(EstadoGrabadora::Grabando{reloj.ahora()});
    app->restartOnboarding();
    EXPECT_EQ(app->arranque(), nullptr);
}

// The provider buttons clear the model's warning and go through the account service.
TEST_F(Arranque, EntrarConGoogle) {
    auto m = arranque();
    cuenta->falloPedir = true;
    m->setCorreo(QStringLiteral("ana@empresa.es"));
    pruebas::esperar(m->pedirCodigo());
    ASSERT_FALSE(m->avisoCuenta().isEmpty());
    pruebas::esperar(m->entrarConGoogle());
    EXPECT_TRUE(m->avisoCuenta().isEmpty());
    EXPECT_EQ(cuenta->entradasGoogle, 1);
}

// The copy without a server: the real offline account. No code is asked for or accepted, whatever
// six digits are typed; "Seguir en este ordenador" signs in on this computer and goes on, and the
// account is still there at the next launch.
TEST_F(Arranque, SinServidorNiCorreoNiCodigo) {
    const PiezasNube piezas = PiezasNube::montar({"web", "1.0", "7", "pc"}, std::nullopt, *preferencias, nullptr, {});
    Dependencias d = dependencias();
    d.cuenta = piezas.cuenta;
    d.extras = ExtrasNube::de(piezas);
    auto m = std::make_unique<ModeloArranque>(d, preferencias, false, dormidor,
                                              std::shared_ptr<Reloj>(&reloj, [](Reloj*) {}));
    ASSERT_TRUE(m->sinServidor());
    m->ir(P::cuenta);
    m->setCorreo(QStringLiteral("ana@empresa.es"));
    pruebas::esperar(m->pedirCodigo());
    EXPECT_FALSE(m->codigoEnviado());
    m->ponerCodigo(QStringLiteral("123456"));
    pruebas::esperar(m->entrarConCodigo());
    EXPECT_FALSE(m->dentro());
    EXPECT_EQ(m->paso(), P::cuenta);

    pruebas::esperar(m->seguirEnEsteOrdenador());
    ASSERT_TRUE(m->dentro());
    EXPECT_EQ(m->dentro()->correo, CuentaProvisional::sinCorreo());
    EXPECT_EQ(m->paso(), P::microfono);
    // No words are kept for the missing address: they are the interface's when shown.
    EXPECT_EQ(preferencias->texto(CuentaProvisional::claveCorreo), QString());

    // With a server the button is not there, and the model does nothing for it.
    auto conServidor = arranque();
    ASSERT_FALSE(conServidor->sinServidor());
    conServidor->ir(P::cuenta);
    pruebas::esperar(conServidor->seguirEnEsteOrdenador());
    EXPECT_EQ(cuenta->entradasApple, 0);
    EXPECT_EQ(conServidor->paso(), P::cuenta);
}

// The assistants that already read the meetings, in their own order, followed live.
TEST_F(Arranque, IasQueYaVen) {
    auto m = arranque();
    QSignalSpy cambios(m.get(), &ModeloArranque::conexionesChanged);
    EXPECT_TRUE(m->iasQueYaVen().isEmpty());
    conexiones->poner(IAConectable::cursor, EstadoConexionIA::yaVeReuniones);
    conexiones->poner(IAConectable::chatgpt, EstadoConexionIA::conectadaSinUso);
    conexiones->poner(IAConectable::claude, EstadoConexionIA::yaVeReuniones);
    EXPECT_EQ(m->iasQueYaVen(), (QList<IAConectable>{IAConectable::claude, IAConectable::cursor}));
    EXPECT_EQ(cambios.count(), 3);
}

}  // namespace
