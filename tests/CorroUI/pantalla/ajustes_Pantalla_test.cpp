#include "CorroUI/ajustes/ModeloAjustes.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/tema/TablaTema.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/DoblesCuenta.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include "CorroCore/CorroLanguage.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>

#include <gmock/gmock.h>

using corro::EstadoConexionIA;
using corro::EstadoCuenta;
using corro::IAConectable;
using corro::ModeloAjustes;
using corro::PantallaAjustes;
using corro::Usuario;
using prueba::TemaDePrueba;
using prueba::VentanaDePrueba;

namespace {

using namespace std::chrono_literals;

const QByteArray qmlAjustes = R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: raiz
    required property ModeloAjustes ajustes
    width: 420; height: 760
    Rectangle { anchors.fill: parent; color: Theme.paleta.canvas }
    AjustesScreen { objectName: "pantalla"; anchors.fill: parent; ajustes: raiz.ajustes }
}
)";

class PantallaAjustesPrueba : public pruebas::ConModelo {
protected:
    std::shared_ptr<pruebas::CuentaPrueba> cuenta = std::make_shared<pruebas::CuentaPrueba>();
    std::shared_ptr<pruebas::ConexionesPrueba> conexiones = std::make_shared<pruebas::ConexionesPrueba>();
    std::unique_ptr<corro::AppModel> app;
    std::unique_ptr<ModeloAjustes> ajustes;

    void montar(bool conCerebro = false, bool conCambiarNombre = true) {
        corro::Dependencias d = dependencias();
        d.cuenta = cuenta;
        d.conexiones = conexiones;
        if (conCerebro) d.cerebro = corro::CerebroAutomatico{};
        if (conCambiarNombre) d.extras.cambiarNombre = [](QString) -> QCoro::Task<void> { co_return; };
        d.extras.codigoWeb = []() -> QCoro::Task<corro::CodigoWeb> { co_return corro::CodigoWeb{"ana@ejemplo.test", QString("482913")}; };
        app = crear(d);
        ajustes = std::make_unique<ModeloAjustes>(*app);
    }

    std::unique_ptr<VentanaDePrueba> ventana() {
        auto v = std::make_unique<VentanaDePrueba>(qmlAjustes, QVariantMap{{"ajustes", QVariant::fromValue(ajustes.get())}},
                                                   QSize(420, 760));
        v->item("pantalla")->forceActiveFocus();
        return v;
    }

    // Scrolls the settings so that the item is in view, as the user would before clicking it.
    static QQuickItem* alAlcance(VentanaDePrueba& v, QQuickItem* item) {
        QQuickItem* desplazable = v.item("desplazable");
        if (!item || !desplazable) return item;
        auto* contenido = desplazable->property("contentItem").value<QQuickItem*>();
        const double y = item->mapToItem(contenido, QPointF(0, 0)).y();
        desplazable->setProperty("contentY", std::max(0.0, y - 200));
        QTest::qWait(30);
        return item;
    }

};

TEST_F(PantallaAjustesPrueba, LasTarjetasConYSinElCerebro) {
    for (const bool conCerebro : {false, true}) {
        SCOPED_TRACE(conCerebro);
        montar(conCerebro);
        app->abrirAjustes(PantallaAjustes::inicio);
        auto v = ventana();
        ASSERT_TRUE(v->cargada());
        QStringList vistas;
        for (const char* clave : {"cuenta", "conectaIA", "idioma", "apariencia", "dondeVive", "privacidad", "cerebro",
                                  "actualizaciones"}) {
            if (v->mostrado(QString("tarjeta-") + clave, 0ms)) vistas << clave;
        }
        EXPECT_EQ(vistas.size(), conCerebro ? 8 : 7) << vistas.join(' ').toStdString();
        EXPECT_EQ(vistas.contains("cerebro"), conCerebro);
        EXPECT_TRUE(v->avisos().isEmpty()) << v->avisos().join('\n').toStdString();
        // The count line is in the interface's own font, not a monospaced one.
        QQuickItem* lineaCuenta = v->mostrado(QStringLiteral("cuentaIA"));
        ASSERT_TRUE(lineaCuenta);
        EXPECT_EQ(lineaCuenta->property("font").value<QFont>().family(), QGuiApplication::font().family());
        if (conCerebro) continue;
        // The last card, where this copy says how it is updated, scrolled to as far as the list goes.
        QQuickItem* desplazable = v->item("desplazable");
        ASSERT_TRUE(desplazable);
        desplazable->setProperty("contentY", std::max(0.0, desplazable->property("contentHeight").toDouble() - desplazable->height()));
        EXPECT_TRUE(v->visible("textoActualizaciones"));
        // The whole last card shows, above the panel's footer seam.
        QQuickItem* ultima = v->mostrado(QStringLiteral("tarjeta-actualizaciones"));
        ASSERT_TRUE(ultima);
        auto* raiz = qobject_cast<QQuickItem*>(v->raiz());
        ASSERT_TRUE(raiz);
        QTest::qWait(50);
        EXPECT_LE(ultima->mapRectToItem(raiz, QRectF(QPointF(), ultima->size())).bottom(),
                  raiz->height() - corro::tema::metricas::footerSeam);
        for (const bool oscuro : {false, true}) {
            TemaDePrueba tema(oscuro);
            QTest::qWait(200);
            v->capturar("ajustes", "actualizaciones");
        }
    }
}

// The archive's card says why the last preparation failed and what to do, while the archive is
// on; switched off, it says nothing of it.
TEST_F(PantallaAjustesPrueba, LaTarjetaDelCerebroDiceElFallo) {
    montar(true);
    const QString entidades = hogar.ruta() + QStringLiteral("/Developer/brumaria-recorder/entities.json");
    corro::CerebroAutomatico cerebro;
    cerebro.carpetaQueFalta = [] { return std::optional<QString>(); };
    cerebro.fallos = [entidades] {
        return QList<corro::FalloCerebro>{{QUuid::createUuid(), corro::FalloCerebro::Causa::faltanEntidades, entidades,
                                           QDateTime::currentDateTimeUtc()}};
    };
    corro::Dependencias d = dependencias();
    d.cerebro = cerebro;
    app = crear(d);
    ajustes = std::make_unique<ModeloAjustes>(*app);
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    const QString texto =
        corro::loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.") + u' ' +
        corro::locf("Falta %@: pon ahí la lista de entidades de tu cerebro.",
                    {QStringLiteral("~/Developer/brumaria-recorder/entities.json")});
    EXPECT_EQ(ajustes->falloCerebro(), texto);
    alAlcance(*v, v->item("falloCerebro"));
    EXPECT_TRUE(v->visible("falloCerebro"));
    EXPECT_EQ(v->texto("falloCerebro"), texto);
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        QTest::qWait(200);
        v->capturar("ajustes", "falloCerebro");
    }
    ajustes->setArchivar(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v->visible("falloCerebro"); }));
    EXPECT_TRUE(v->avisos().isEmpty()) << v->avisos().join('\n').toStdString();
}

TEST_F(PantallaAjustesPrueba, EscapeDosVecesYHecho) {
    montar();
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    v->clic(v->item("resumenConectaIA"));
    EXPECT_EQ(app->ajustes(), PantallaAjustes::conectaIA);
    EXPECT_NE(v->mostrado("conectaIA"), nullptr);
    EXPECT_TRUE(app->conectaIA().vigilando());
    v->tecla(Qt::Key_Escape);
    EXPECT_EQ(app->ajustes(), PantallaAjustes::inicio);
    // The refresh loop stops with the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->conectaIA().vigilando(); }));
    v->tecla(Qt::Key_Escape);
    EXPECT_EQ(app->ajustes(), std::nullopt);

    app->abrirAjustes(PantallaAjustes::conectaIA);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v->visible("hecho"); }));
    v->clic(v->item("hecho"));
    EXPECT_EQ(app->ajustes(), std::nullopt);
}

TEST_F(PantallaAjustesPrueba, LaCuentaSegunSuEstado) {
    montar();
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    struct Caso {
        const char* nombre;
        EstadoCuenta estado;
        QStringList visibles;
        QStringList ocultos;
    };
    const Caso casos[] = {
        {"dentro", EstadoCuenta::Dentro{Usuario{"1", "ana@ejemplo.test", QString("Ana")}},
         {"correoCuenta", "campoNombre", "cerrarSesion", "grupoBorrado"}, {"entrar", "falloCuenta", "entrando"}},
        {"fallo", EstadoCuenta::Fallo{"No hay conexión"}, {"falloCuenta", "volverAProbar"},
         {"cerrarSesion", "entrar", "grupoBorrado"}},
        {"sin entrar", EstadoCuenta::SinEntrar{}, {"entrar"}, {"cerrarSesion", "campoNombre", "grupoBorrado"}},
        {"entrando", EstadoCuenta::Entrando{}, {"entrando"}, {"entrar", "cerrarSesion"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        cuenta->poner(caso.estado);
        QCoreApplication::processEvents();
        for (const QString& n : caso.visibles) {
            EXPECT_NE(v->mostrado(n, 1s), nullptr) << n.toStdString();
        }
        for (const QString& n : caso.ocultos) {
            EXPECT_EQ(v->mostrado(n, 0ms), nullptr) << n.toStdString();
        }
    }
    cuenta->poner(EstadoCuenta::Dentro{Usuario{"1", "ana@ejemplo.test", QString("Ana")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("cerrarSesion"); }));
    // The card grows with its content: the last button lies inside it.
    QQuickItem* tarjeta = v->item("tarjeta-cuenta");
    QQuickItem* boton = v->item("cerrarSesion");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boton->mapToItem(tarjeta, QPointF(0, boton->height())).y() <= tarjeta->height(); }));
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        // Nested layouts settle over a few frames.
        QTest::qWait(200);
        v->capturar("ajustes", "inicio");
    }
    // "Entrar" takes the panel over with the onboarding.
    cuenta->poner(EstadoCuenta::SinEntrar{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("entrar"); }));
    v->clic(v->item("entrar"));
    EXPECT_NE(app->arranque(), nullptr);
    EXPECT_FALSE(ajustes->mostrar());
}

// A long failure line wraps inside its card: every line of it lies within the card's width, and
// the card grows to hold them.
TEST_F(PantallaAjustesPrueba, LasLineasDeFalloSeParten) {
    montar();
    const QString largo = QStringLiteral("No se ha podido entrar porque el servidor no contesta a tiempo; mira la "
                                         "conexión de este ordenador y vuelve a probar dentro de un rato.");
    cuenta->poner(EstadoCuenta::Fallo{largo});
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    QQuickItem* linea = v->mostrado("falloCuenta");
    ASSERT_NE(linea, nullptr);
    QQuickItem* tarjeta = v->item("tarjeta-cuenta");
    QQuickItem* texto = linea->childItems().constLast();
    ASSERT_EQ(texto->property("text").toString(), largo);
    const auto medida = [&](const char* nombre) { return texto->property(nombre).toDouble(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return texto->property("lineCount").toInt() > 1; }));
    EXPECT_LE(texto->mapToItem(tarjeta, QPointF(medida("contentWidth"), 0)).x(), tarjeta->width());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return texto->mapToItem(tarjeta, QPointF(0, medida("contentHeight"))).y() <= tarjeta->height(); }));
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        QTest::qWait(200);
        v->capturar("ajustes", "falloLargo");
    }
}

// Each visit of the settings starts afresh: the name as the account has it, no confirmation
// pending, the list at its top.
TEST_F(PantallaAjustesPrueba, CadaVisitaEmpiezaDeCero) {
    montar();
    cuenta->poner(EstadoCuenta::Dentro{Usuario{"1", "ana@ejemplo.test", QString("Ana")}});
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    ajustes->campoNombre()->setTexto(QStringLiteral("Ana María"));
    ajustes->privacidad()->pedirConfirmacion();
    QQuickItem* desplazable = v->item("desplazable");
    desplazable->setProperty("contentY", 300);

    app->cerrarAjustes();
    app->abrirAjustes(PantallaAjustes::inicio);
    EXPECT_EQ(ajustes->campoNombre()->texto(), QStringLiteral("Ana"));
    EXPECT_EQ(ajustes->campoNombre()->estado(), corro::CampoNombre::Estado::quieto);
    EXPECT_FALSE(ajustes->privacidad()->confirmando());
    EXPECT_TRUE(QTest::qWaitFor([&] { return desplazable->property("contentY").toDouble() == 0; }));
    EXPECT_EQ(v->item("campoNombre")->property("text").toString(), QStringLiteral("Ana"));
}

TEST_F(PantallaAjustesPrueba, ElNombreSeGuardaSoloCuandoCambia) {
    montar();
    cuenta->poner(EstadoCuenta::Dentro{Usuario{"1", "ana@ejemplo.test", QString("Ana")}});
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    QQuickItem* campo = v->item("campoNombre");
    QQuickItem* guardar = v->item("guardarNombre");
    EXPECT_EQ(campo->property("text").toString(), "Ana");
    EXPECT_FALSE(guardar->isEnabled());
    v->clic(campo);
    v->tecla(Qt::Key_End);
    v->tecla(Qt::Key_Space);
    v->tecla(Qt::Key_Space);
    EXPECT_FALSE(guardar->isEnabled());
    v->tecla(Qt::Key_M, Qt::ShiftModifier);
    v->tecla(Qt::Key_A);
    EXPECT_TRUE(guardar->isEnabled());
    v->tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ajustes->campoNombre()->estado() == corro::CampoNombre::Estado::guardado; }));
    EXPECT_EQ(v->item("lineaNombre")->property("texto").toString(), ajustes->campoNombre()->linea());
}

TEST_F(PantallaAjustesPrueba, LaCuentaDeIAsYLaPantallaDeConexion) {
    montar();
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    const std::pair<QHash<IAConectable, EstadoConexionIA>, QString> casos[] = {
        {{}, "Ninguna ve tus reuniones todavía"},
        {{{IAConectable::claude, EstadoConexionIA::yaVeReuniones}}, "1 IA ya ve tus reuniones"},
        {{{IAConectable::claude, EstadoConexionIA::yaVeReuniones}, {IAConectable::cursor, EstadoConexionIA::yaVeReuniones},
          {IAConectable::chatgpt, EstadoConexionIA::yaVeReuniones}},
         "3 IAs ya ven tus reuniones"},
    };
    for (const auto& [estados, linea] : casos) {
        conexiones->poner(estados);
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->texto("cuentaIA") == ModeloAjustes::resumenIA(int(estados.size())); }));
        if (corro::CorroLanguage::isSpanish()) {
            EXPECT_EQ(v->texto("cuentaIA"), linea);
        }
    }

    conexiones->poner({{IAConectable::claude, EstadoConexionIA::conectadaSinUso}});
    app->setAjustes(PantallaAjustes::conectaIA);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("cabecera-0"); }));
    // One row open at a time.
    v->clic(v->item("cabecera-3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("detalle-3"); }));
    EXPECT_FALSE(v->visible("campo-3"));
    v->clic(v->item("cabecera-0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("detalle-0"); }));
    EXPECT_FALSE(v->visible("detalle-3"));
    EXPECT_TRUE(v->visible("desconectar-0"));
    EXPECT_TRUE(v->visible("copiar-0"));
    v->clic(alAlcance(*v, v->item("pedirCodigo")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("valorCodigo-1"); }));
    EXPECT_EQ(v->texto("valorCodigo-1"), "482913");
    alAlcance(*v, v->item("cabecera-0"));
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        v->capturar("conectaIA", "abierta");
    }
    v->clic(alAlcance(*v, v->item("desconectar-0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->visible("desconectar-0"); }));
    EXPECT_EQ(app->conectaIA().aviso(corro::FilaIA::claudeEscritorio), corro::AvisoIA::desconectada);
    EXPECT_TRUE(v->visible("aviso-0"));

    // Each visit starts afresh: after "Hecho", and after going back to the list, no row open and
    // no notice of the visit before.
    for (const bool porHecho : {true, false}) {
        SCOPED_TRACE(porHecho);
        v->clic(alAlcance(*v, v->item("cabecera-3")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("detalle-3"); }));
        if (porHecho) {
            v->clic(v->item("hecho"));
            ASSERT_FALSE(app->ajustes());
            app->abrirAjustes(PantallaAjustes::inicio);
        } else {
            ajustes->volver();
        }
        ajustes->abrirConectaIA();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("cabecera-0"); }));
        EXPECT_FALSE(app->conectaIA().abierta());
        EXPECT_FALSE(app->conectaIA().aviso(corro::FilaIA::claudeEscritorio));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v->visible("detalle-3") && !v->visible("aviso-0"); }));
    }
    EXPECT_TRUE(v->avisos().isEmpty()) << v->avisos().join('\n').toStdString();
}

TEST_F(PantallaAjustesPrueba, BorrarLaCuentaPorEstados) {
    montar();
    cuenta->poner(EstadoCuenta::Dentro{Usuario{"1", "ana@ejemplo.test", std::nullopt}});
    app->abrirAjustes(PantallaAjustes::inicio);
    auto v = ventana();
    ASSERT_TRUE(v->cargada());
    const auto mostrar = [&](QQuickItem* item) { alAlcance(*v, item); };
    QQuickItem* borrar = v->item("borrarCuenta");
    mostrar(borrar);
    v->clic(borrar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("borrarParaSiempre"); }));
    QQuickItem* siempre = v->item("borrarParaSiempre");
    mostrar(siempre);
    v->clic(siempre);
    EXPECT_FALSE(siempre->isEnabled());
    v->clic(siempre);
    cuenta->respuesta = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return siempre->isEnabled(); }));
    EXPECT_EQ(cuenta->borrados, 1);
    EXPECT_TRUE(v->visible("errorBorrado"));
    // The card grows with the failure line.
    QQuickItem* tarjeta = v->item("tarjeta-privacidad");
    QQuickItem* linea = v->item("errorBorrado");
    EXPECT_TRUE(QTest::qWaitFor([&] { return linea->mapToItem(tarjeta, QPointF(0, linea->height())).y() <= tarjeta->height(); }));
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        v->capturar("ajustes", "borradoFallido");
    }
    v->clic(v->item("cancelarBorrado"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("borrarCuenta"); }));
    EXPECT_TRUE(v->visible("errorBorrado"));
    mostrar(v->item("borrarCuenta"));
    v->clic(v->item("borrarCuenta"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("borrarParaSiempre"); }));
    mostrar(v->item("borrarParaSiempre"));
    v->clic(v->item("borrarParaSiempre"));
    cuenta->respuesta = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->visible("grupoBorrado"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->visible("entrar"); }));
}

}  // namespace
