#include "CorroUI/ajustes/CampoNombre.h"
#include "CorroUI/ajustes/CodigoWebForm.h"
#include "CorroUI/ajustes/FilasConectaIA.h"
#include "CorroUI/ajustes/ModeloAjustes.h"
#include "CorroUI/ajustes/PrivacidadForm.h"
#include "tests/CorroUI/DoblesAjustes.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using corro::CampoNombre;
using corro::EstadoCuenta;
using corro::ModeloAjustes;
using corro::PantallaAjustes;
using corro::Usuario;

namespace {

using namespace std::chrono_literals;

class Tarjetas : public pruebas::ConModelo {
protected:
    std::shared_ptr<pruebas::CuentaPrueba> cuenta = std::make_shared<pruebas::CuentaPrueba>();
    std::shared_ptr<pruebas::ConexionesPrueba> conexiones = std::make_shared<pruebas::ConexionesPrueba>();

    corro::Dependencias conCuenta() {
        corro::Dependencias d = dependencias();
        d.cuenta = cuenta;
        d.conexiones = conexiones;
        return d;
    }

    static QStringList claves(const ModeloAjustes& ajustes) {
        QStringList c;
        for (const QVariant& t : ajustes.tarjetas()) c << t.toMap().value("clave").toString();
        return c;
    }
};

TEST_F(Tarjetas, LaTarjetaDelCerebroSoloConElArchivo) {
    auto sin = crear(conCuenta());
    EXPECT_EQ(claves(ModeloAjustes(*sin)), (QStringList{"cuenta", "conectaIA", "idioma", "apariencia", "dondeVive",
                                                        "privacidad", "actualizaciones"}));
    corro::Dependencias d = conCuenta();
    d.cerebro = corro::CerebroAutomatico{};
    auto con = crear(d);
    EXPECT_EQ(claves(ModeloAjustes(*con)), (QStringList{"cuenta", "conectaIA", "idioma", "apariencia", "dondeVive",
                                                        "privacidad", "cerebro", "actualizaciones"}));
}

TEST_F(Tarjetas, EscapeVuelveALaListaYLuegoCierra) {
    auto app = crear(conCuenta());
    ModeloAjustes ajustes(*app);
    EXPECT_FALSE(ajustes.escape());
    app->abrirAjustes(PantallaAjustes::inicio);
    EXPECT_EQ(cuenta->refrescos, 1);
    ajustes.abrirConectaIA();
    EXPECT_EQ(ajustes.pantalla(), 1);
    EXPECT_TRUE(ajustes.escape());
    EXPECT_EQ(app->ajustes(), PantallaAjustes::inicio);
    EXPECT_TRUE(ajustes.escape());
    EXPECT_EQ(app->ajustes(), std::nullopt);
    EXPECT_EQ(ajustes.pantalla(), -1);

    // "Hecho" on the AI screen closes at once.
    app->abrirAjustes(PantallaAjustes::conectaIA);
    ajustes.hecho();
    EXPECT_EQ(app->ajustes(), std::nullopt);

    // The onboarding takes the panel while it runs.
    app->abrirAjustes(PantallaAjustes::inicio);
    EXPECT_TRUE(ajustes.mostrar());
    ajustes.entrar();
    EXPECT_FALSE(ajustes.mostrar());
    EXPECT_EQ(app->arranque()->conectaIA, &app->conectaIA());
}

TEST_F(Tarjetas, LaCuentaSegunSuEstado) {
    struct Caso {
        const char* nombre;
        EstadoCuenta estado;
        bool conCambiarNombre;
        QString clave;
        bool mostrarNombre;
        bool conCampo;
    };
    const Usuario conNombre{"1", "ana@ejemplo.test", QString("Ana")};
    const Usuario sinNombre{"1", "ana@ejemplo.test", std::nullopt};
    const Usuario nombreVacio{"1", "ana@ejemplo.test", QString()};
    const Caso casos[] = {
        {"dentro con nombre, sin cambiarlo", EstadoCuenta::Dentro{conNombre}, false, "dentro", true, false},
        {"dentro con nombre, con cambiarlo", EstadoCuenta::Dentro{conNombre}, true, "dentro", false, true},
        {"dentro sin nombre, con cambiarlo", EstadoCuenta::Dentro{sinNombre}, true, "dentro", false, true},
        {"dentro con nombre vacío", EstadoCuenta::Dentro{nombreVacio}, false, "dentro", false, false},
        {"fallo", EstadoCuenta::Fallo{"La sesión ha caducado"}, true, "fallo", false, false},
        {"sin entrar", EstadoCuenta::SinEntrar{}, true, "sinEntrar", false, false},
        {"entrando", EstadoCuenta::Entrando{}, true, "entrando", false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        corro::Dependencias d = conCuenta();
        if (caso.conCambiarNombre) d.extras.cambiarNombre = [](QString) -> QCoro::Task<void> { co_return; };
        auto app = crear(d);
        cuenta->poner(caso.estado);
        ModeloAjustes ajustes(*app);
        EXPECT_EQ(ajustes.estadoCuenta(), caso.clave);
        EXPECT_EQ(ajustes.mostrarNombre(), caso.mostrarNombre);
        EXPECT_EQ(ajustes.conCampoNombre(), caso.conCampo);
        EXPECT_EQ(ajustes.textoFallo(), caso.clave == "fallo" ? "La sesión ha caducado" : "");
        const auto* dentro = caso.estado.como<EstadoCuenta::Dentro>();
        EXPECT_EQ(ajustes.campoNombre()->texto(), dentro ? dentro->usuario.nombre.value_or("") : "");
    }
}

TEST_F(Tarjetas, CerrarSesionOlvidaLasReunionesSinPreguntar) {
    cuenta->poner(EstadoCuenta::Dentro{Usuario{"1", "a@b.c", std::nullopt}});
    auto app = crear(conCuenta());
    app->recordarReunionesDeEsteOrdenador();
    app->setReuniones({pruebas::reunionEn(corro::FaseReunion(corro::FaseReunion::Lista{}))});
    ModeloAjustes ajustes(*app);
    ajustes.cerrarSesion();
    EXPECT_TRUE(app->reuniones().isEmpty());
    EXPECT_TRUE(preferencias->valor("corro.reuniones").isUndefined());
    EXPECT_EQ(ajustes.estadoCuenta(), "sinEntrar");
}

TEST_F(Tarjetas, ResumenDeLasIAs) {
    using corro::EstadoConexionIA;
    using corro::IAConectable;
    auto app = crear(conCuenta());
    ModeloAjustes ajustes(*app);
    QSignalSpy cambios(&ajustes, &ModeloAjustes::resumenIAChanged);
    const std::tuple<QHash<IAConectable, EstadoConexionIA>, QString, bool> casos[] = {
        {{}, "Ninguna ve tus reuniones todavía", false},
        {{{IAConectable::cursor, EstadoConexionIA::conectadaSinUso}}, "Ninguna ve tus reuniones todavía", false},
        {{{IAConectable::claude, EstadoConexionIA::yaVeReuniones}}, "1 IA ya ve tus reuniones", true},
        {{{IAConectable::claude, EstadoConexionIA::yaVeReuniones},
          {IAConectable::chatgpt, EstadoConexionIA::yaVeReuniones},
          {IAConectable::claudeCode, EstadoConexionIA::yaVeReuniones}},
         "3 IAs ya ven tus reuniones", true},
    };
    for (const auto& [estados, texto, positivo] : casos) {
        SCOPED_TRACE(texto.toStdString());
        conexiones->poner(estados);
        EXPECT_EQ(ajustes.resumenIA(), texto);
        EXPECT_EQ(ajustes.resumenPositivo(), positivo);
    }
    EXPECT_EQ(cambios.size(), 4);
}

TEST_F(Tarjetas, PreferenciasQueSeGuardan) {
    auto app = crear(conCuenta());
    ModeloAjustes ajustes(*app);
    EXPECT_TRUE(ajustes.archivar());
    ajustes.setArchivar(false);
    EXPECT_EQ(preferencias->booleano("corro.archivarEnCerebro"), false);

    for (const QJsonValue& valor : {QJsonValue(QJsonValue::Undefined), QJsonValue("no"), QJsonValue(0)}) {
        preferencias->poner("corro.borrarAudio", valor);
        EXPECT_TRUE(corro::PreferenciasPrivacidad::borrarAudio(*preferencias));
        EXPECT_TRUE(ajustes.privacidad()->borrarAudio());
    }
    ajustes.privacidad()->setBorrarAudio(false);
    EXPECT_EQ(preferencias->booleano("corro.borrarAudio"), false);

    ajustes.elegirApariencia(2);
    EXPECT_EQ(preferencias->texto("corro.appearance"), "dark");
    ajustes.elegirDondeVive(1);
    EXPECT_EQ(preferencias->texto("corro.dondeVive"), "barra");
    EXPECT_EQ(ModeloAjustes::version(), "Tertulio de desarrollo");
}

TEST_F(Tarjetas, BorrarLaCuenta) {
    cuenta->poner(EstadoCuenta::Dentro{Usuario{"1", "a@b.c", std::nullopt}});
    corro::PrivacidadForm form(cuenta, preferencias);
    EXPECT_TRUE(form.conBorrado());
    form.pedirConfirmacion();
    form.borrar();
    form.borrar();
    EXPECT_TRUE(form.borrando());
    cuenta->respuesta = false;
    ASSERT_TRUE(pruebas::esperarQue([&] { return !form.borrando(); }));
    EXPECT_EQ(cuenta->borrados, 1);
    EXPECT_TRUE(form.confirmando());
    EXPECT_EQ(form.error(), "No se pudo borrar la cuenta. Mira la conexión y vuelve a probar.");
    form.cancelar();
    EXPECT_FALSE(form.confirmando());
    EXPECT_FALSE(form.error().isEmpty());

    form.pedirConfirmacion();
    form.borrar();
    EXPECT_TRUE(form.error().isEmpty());
    cuenta->respuesta = true;
    ASSERT_TRUE(pruebas::esperarQue([&] { return !form.borrando(); }));
    EXPECT_FALSE(form.confirmando());
    EXPECT_FALSE(form.conBorrado());

    for (const EstadoCuenta& fuera : {EstadoCuenta(EstadoCuenta::Entrando{}), EstadoCuenta(EstadoCuenta::Fallo{"x"})}) {
        cuenta->poner(fuera);
        EXPECT_FALSE(form.conBorrado());
    }
}

TEST(CampoNombre, CuandoSePuedeGuardarYQueSeGuarda) {
    QStringList guardados;
    bool fallar = false;
    bool retener = false;
    CampoNombre campo([&](QString n) -> QCoro::Task<void> {
        guardados << n;
        while (retener) co_await QCoro::sleepFor(1ms);
        if (fallar) throw std::runtime_error("sin red");
    });
    struct Caso {
        std::optional<QString> actual;
        QString texto;
        bool puede;
    };
    const Caso casos[] = {
        {std::nullopt, "", false},   {std::nullopt, "   ", false}, {std::nullopt, " Ana ", true},
        {QString("Ana"), " Ana\n", false}, {QString("Ana"), "Ana María", true}, {QString("Ana"), "", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        campo.setActual(caso.actual);
        EXPECT_EQ(campo.texto(), caso.actual.value_or(""));
        campo.setTexto(caso.texto);
        EXPECT_EQ(campo.puedeGuardar(), caso.puede);
    }

    campo.setActual(std::nullopt);
    campo.setTexto("  Ana María \t");
    retener = true;
    campo.enviar();
    EXPECT_EQ(campo.estado(), CampoNombre::Estado::guardando);
    EXPECT_FALSE(campo.puedeGuardar());
    campo.enviar();
    retener = false;
    ASSERT_TRUE(pruebas::esperarQue([&] { return campo.estado() == CampoNombre::Estado::guardado; }));
    EXPECT_EQ(guardados, QStringList{"Ana María"});
    EXPECT_EQ(campo.linea(), "Guardado. Las próximas actas te llamarán así.");
    campo.setTexto("Ana María!");
    EXPECT_EQ(campo.estado(), CampoNombre::Estado::quieto);
    EXPECT_EQ(campo.linea(), "Así te llaman la transcripción y el acta.");

    fallar = true;
    campo.enviar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return campo.estado() == CampoNombre::Estado::fallo; }));
    EXPECT_TRUE(campo.puedeGuardar());
    EXPECT_EQ(campo.texto(), "Ana María!");
    // The account's name changing elsewhere replaces the text.
    campo.setActual(QString("Otra"));
    EXPECT_EQ(campo.texto(), "Otra");
}

TEST_F(Tarjetas, ElCodigoWebYSusFilas) {
    auto app = crear(conCuenta());
    corro::ConectaIAModelo& modelo = app->conectaIA();
    QAbstractItemModelTester probador(modelo.filas(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(modelo.filas()->rowCount(), 5);
    conexiones->poner({{corro::IAConectable::claude, corro::EstadoConexionIA::conectadaSinUso}});
    const auto rol = [&](int fila, int r) { return modelo.filas()->index(fila).data(r); };
    using R = corro::FilasConectaIA;
    EXPECT_EQ(rol(1, R::textoEstado), "Conectada, falta que la use");
    EXPECT_TRUE(rol(0, R::compartida).toBool());
    EXPECT_FALSE(rol(2, R::compartida).toBool());
    EXPECT_FALSE(rol(3, R::conCampo).toBool());
    EXPECT_EQ(rol(4, R::etiquetaCampo), "Comando");
    EXPECT_TRUE(rol(2, R::conCopiar).toBool());
    EXPECT_FALSE(rol(4, R::conCopiar).toBool());

    QList<corro::CodigoWeb> respuestas{{"a@b.c", std::nullopt}, {"a@b.c", QString("123456")}};
    bool fallar = false;
    modelo.pedirCodigoWeb = [&]() -> QCoro::Task<corro::CodigoWeb> {
        co_await QCoro::sleepFor(1ms);
        if (fallar) throw std::runtime_error("sin red");
        co_return respuestas.takeFirst();
    };
    QStringList copiado;
    corro::CodigoWebForm form;
    form.setModelo(&modelo);
    EXPECT_EQ(form.textoBoton(), "Ver mi código");
    form.pedir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !form.pidiendo(); }));
    EXPECT_EQ(form.correo(), "a@b.c");
    EXPECT_TRUE(form.codigo().isEmpty());
    EXPECT_EQ(form.textoBoton(), "Pedir otro código");
    form.pedir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !form.pidiendo(); }));
    EXPECT_EQ(form.codigo(), "123456");
    fallar = true;
    form.pedir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !form.pidiendo(); }));
    EXPECT_EQ(form.codigo(), "123456");
    EXPECT_EQ(form.error(), "No se ha podido pedir el código. Prueba otra vez.");
}

}  // namespace
