// The main road through real windows: the home, recording and processing screens hosted in a
// test window of their own, the real recorder on the test sound server playing two tones, real
// screen grabs of the test display, the server parts (the stand-in server or the offline
// default), the Markdown folder, and the notes window the model opens.
#include "CorroCapture/grabadora/GrabadoraNativa.h"
#include "tests/fixtures/LicenciaEnMemoria.h"
#include "CorroCloud/PiezasNube.h"
#include "CorroCore/json/Primitivas.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/notas/ActaModelo.h"
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "CorroUI/pantallas/GrabandoModelo.h"
#include "CorroUI/pantallas/ProcesandoModelo.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Pantalla/PantallaX11.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"
#include "tests/fixtures/ServidorPrueba.h"
#include "tests/fixtures/SonidoPrueba.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QNetworkAccessManager>
#include <QTest>

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// The panel's three main screens, shown by the model's `pantalla` as the panel's root view
// shows them.
const QByteArray panel = R"(
import QtQuick
import Tertulio.Interfaz
Item {
    id: raiz
    required property QtObject app
    property int pantalla: 0
    width: 420; height: 640
    PanelSurface { anchors.fill: parent }
    InicioView { anchors.fill: parent; app: raiz.app; visible: raiz.pantalla === 0 }
    GrabandoView { anchors.fill: parent; app: raiz.app; visible: raiz.pantalla === 1 }
    ProcesandoView { anchors.fill: parent; app: raiz.app; visible: raiz.pantalla === 2 }
}
)";

template <class T>
T* modeloDe(prueba::VentanaDePrueba& v, const QString& vista) {
    QQuickItem* item = v.item(vista);
    return item ? qobject_cast<T*>(item->property("modelo").value<QObject*>()) : nullptr;
}

double mayor(const QList<double>& muestras) { return *std::max_element(muestras.cbegin(), muestras.cend()); }

class Camino : public ::testing::TestWithParam<bool> {
protected:
    bool conServidor() const { return GetParam(); }

    pruebas::HogarTemporal hogar;
    pruebas::Tono altavoz{QStringLiteral("altavoz"), 440, 0.5};
    pruebas::Tono micro{QStringLiteral("microfuente"), 1000, 0.3};
    plataforma::PantallaX11 pantalla;
    DormidorReal dormidor;
    RelojSistema reloj;
    std::shared_ptr<GrabadoraNativa> grabadora =
        std::make_shared<GrabadoraNativa>(plataforma::CarpetasXdg::trozos(), 1.0, pantalla, dormidor, reloj);
    std::shared_ptr<plataforma::Preferencias> preferencias =
        std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    QNetworkAccessManager red;
    pruebas::ServidorPrueba servidor;
    QString carpetaActas = hogar.ruta() + QStringLiteral("/Actas");
    std::unique_ptr<AppModel> modelo;

    void SetUp() override {
        preferencias->poner(QStringLiteral("corro.arranque.terminado"), true);
        const PiezasNube piezas =
            PiezasNube::montar({"web", "1.0", "7", "pc"}, conServidor() ? std::optional(servidor.api()) : std::nullopt,
                               *preferencias, &red, {}, std::make_shared<pruebas::LicenciaEnMemoria>(QStringLiteral("licencia")));
        QDir().mkpath(carpetaActas);
        CarpetaMarkdown(preferencias).guardar(carpetaActas);
        Dependencias d;
        d.grabadora = grabadora;
        d.nube = piezas.nube;
        d.cuenta = piezas.cuenta;
        d.conexiones = piezas.conexiones;
        d.extras = ExtrasNube::de(piezas);
        d.destinos = {std::make_shared<DestinoMarkdown>(preferencias)};
        const auto g = grabadora;
        d.capturaManual = [g] { return g->capturarAhora(); };
        modelo = std::make_unique<AppModel>(d, preferencias);
        modelo->setNotificador(std::make_shared<pruebas::NotificadorPrueba>());
        // The offline server moves one step per poll; no reason to wait seconds between polls.
        modelo->intervaloProcesado = 20ms;
    }

    void TearDown() override {
        // The notes window belongs to the model; it goes with it, before the display does.
        modelo.reset();
    }

    std::unique_ptr<prueba::VentanaDePrueba> panelDe(AppModel& m) {
        auto v = std::make_unique<prueba::VentanaDePrueba>(panel, QVariantMap{{QStringLiteral("app"), QVariant::fromValue<QObject*>(&m)}},
                                                           QSize(420, 640));
        QObject* raiz = v->raiz();
        QObject::connect(&m, &AppModel::derivadoChanged, raiz, [raiz, &m] { raiz->setProperty("pantalla", int(m.pantalla())); });
        return v;
    }

    // Records until both level rows have moved, takes a manual screenshot and ends with Ctrl+Return.
    void grabarYTerminar(prueba::VentanaDePrueba& v, bool subiendo = true) {
        v.clic(v.item(QStringLiteral("botonGrabar")));
        ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->pantalla() == PantallaPanel::grabando && modelo->grabando(); }, 10s));
        auto* grabando = modeloDe<GrabandoModelo>(v, QStringLiteral("grabandoView"));
        ASSERT_NE(grabando, nullptr);
        // The rows move with the two tones.
        ASSERT_TRUE(pruebas::esperarQue(
            [&] { return mayor(grabando->historialMic()) > 0.01 && mayor(grabando->historialSistema()) > 0.01; }, 10s));
        EXPECT_EQ(grabando->seOyeAmbas(), loc("Sí"));
        v.capturar(QStringLiteral("grabando"), QStringLiteral("camino"));

        v.clic(v.item(QStringLiteral("botonCapturar")));
        ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->capturasHechas() == 1; }, 10s));
        EXPECT_TRUE(grabando->conContador());
        // Some chunks of both tracks have gone up meanwhile (or have been tried).
        ASSERT_TRUE(pruebas::esperarQue(
            [&] { return modelo->subida() && (subiendo ? modelo->subida()->hechos : modelo->subida()->total) >= 2; }, 20s));

        // A key goes to the window that has the keyboard.
        v.ventana().requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v.ventana()));
        v.tecla(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->pantalla() == PantallaPanel::procesando; }, 10s));
    }
};

TEST_P(Camino, DeLaPantallaDeInicioAlActaYSuBorrado) {
    auto v = panelDe(*modelo);
    v->capturar(QStringLiteral("inicio"), QStringLiteral("vacia"));
    grabarYTerminar(*v);
    ASSERT_FALSE(HasFailure());
    v->capturar(QStringLiteral("procesando"), QStringLiteral("camino"));

    // The notes arrive and the notes window opens by itself.
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->pantalla() == PantallaPanel::inicio; }, 30s));
    ASSERT_EQ(modelo->reuniones().size(), 1);
    const QUuid id = modelo->reuniones()[0].id();
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->ventanaActa() && modelo->ventanaActa()->ventana(); }, 10s));
    QQuickWindow* notas = modelo->ventanaActa()->ventana();
    prueba::VentanaDePrueba vn(*notas);
    EXPECT_EQ(notas->size(), QSize(620, 760));
    EXPECT_EQ(notas->minimumSize(), QSize(480, 520));
    v->capturar(QStringLiteral("inicio"), QStringLiteral("camino"));

    // Tick the action.
    vn.pulsar("accion0");
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->actas().at(id).acciones.at(0).hecha; }));

    // Answer the question: the notes come back refined.
    vn.escribir("respuesta", QStringLiteral("Si, las dos"));
    vn.tecla(Qt::Key_Return);
    ASSERT_NE(vn.mostrado("gracias", 10s), nullptr);
    if (conServidor()) {
        ASSERT_TRUE(pruebas::esperarQue(
            [&] { return modelo->actas().at(id).decisiones.contains(QStringLiteral("Si, las dos")); }, 10s));
    } else {
        EXPECT_THAT(modelo->actas().at(id).markdown.toStdString(), HasSubstr("** Si, las dos"));
        EXPECT_TRUE(modelo->actas().at(id).preguntas.isEmpty());
    }
    // The tick survived the refinement, here and in the Markdown folder's one file.
    EXPECT_TRUE(modelo->actas().at(id).acciones.at(0).hecha);
    ASSERT_TRUE(pruebas::esperarQue([&] {
        const QStringList ficheros = QDir(carpetaActas).entryList({QStringLiteral("*.md")}, QDir::Files);
        if (ficheros.size() != 1) return false;
        QFile f(carpetaActas + u'/' + ficheros.first());
        QString esperado = modelo->actas().at(id).markdown;
        if (!esperado.endsWith(u'\n')) esperado += u'\n';
        return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()) == esperado;
    }));

    // Copy with Ctrl+Shift+C: the clipboard holds the notes.
    notas->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(notas));
    vn.tecla(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(pruebas::esperarQue([&] { return QGuiApplication::clipboard()->text() == modelo->actas().at(id).markdown; }));

    // Download into a folder of the test's, through the desktop's save dialog.
    const QString descargas = hogar.ruta() + QStringLiteral("/Descargas");
    QDir().mkpath(descargas);
    vn.pulsar("descargar");
    QFileDialog* dialogo = nullptr;
    ASSERT_TRUE(pruebas::esperarQue([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("dialogoDescarga") && w->isVisible()) dialogo = qobject_cast<QFileDialog*>(w);
        }
        return dialogo != nullptr;
    }));
    const QString sugerido = ActaModelo::nombreArchivo(modelo->actas().at(id).titulo);
    EXPECT_EQ(dialogo->defaultSuffix(), QStringLiteral("md"));
    dialogo->setDirectory(descargas);
    dialogo->selectFile(sugerido);
    QMetaObject::invokeMethod(dialogo, "accept");
    ASSERT_TRUE(pruebas::esperarQue([&] { return QFileInfo::exists(descargas + u'/' + sugerido); }));
    QFile descargado(descargas + u'/' + sugerido);
    ASSERT_TRUE(descargado.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(descargado.readAll()), modelo->actas().at(id).markdown);

    // The transcript, where the server keeps one.
    if (conServidor()) {
        servidor.ponerTranscripcion(json::textoUuid(id), QStringLiteral("Ana: hola\n\nLuis: adiós\n"), 100);
        vn.pulsar("verTranscripcion");
        QPointer<QQuickWindow> hoja;
        ASSERT_TRUE(pruebas::esperarQue([&] {
            for (QWindow* w : QGuiApplication::topLevelWindows()) {
                if (w->objectName() == QStringLiteral("hojaTranscripcion") && w->isVisible()) hoja = qobject_cast<QQuickWindow*>(w);
            }
            return hoja != nullptr;
        }));
        prueba::VentanaDePrueba vh(*hoja);
        EXPECT_EQ(hoja->size(), QSize(560, 620));
        EXPECT_EQ(hoja->modality(), Qt::WindowModal);
        EXPECT_EQ(hoja->transientParent(), notas);
        ASSERT_NE(vh.mostrado("lineas"), nullptr);
        vh.pulsar("copiarTranscripcion");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ana: hola\nLuis: adiós"));
        vh.tecla(Qt::Key_Escape);
        ASSERT_TRUE(pruebas::esperarQue([&] { return !hoja || !hoja->isVisible(); }));
    } else {
        EXPECT_EQ(vn.mostrado("verTranscripcion", 0ms), nullptr);
    }

    // Delete, confirmed: the notes, the meeting and the window go.
    vn.pulsar("borrar");
    vn.pulsar("confirmar");
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->actas().count(id) == 0; }, 10s));
    EXPECT_TRUE(modelo->reuniones().isEmpty());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !notas->isVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(Servidor, Camino, ::testing::Values(true, false),
                         [](const auto& caso) { return caso.param ? "ConServidor" : "SinServidor"; });

class CaminoFallido : public Camino {};

TEST_P(CaminoFallido, UnaSubidaFallidaSeVeYReintentarLaTermina) {
    servidor.manejar(QStringLiteral("trozo_url"), [](const pruebas::PeticionRecibida&) {
        return pruebas::RespuestaGuion::error(409, QStringLiteral("estado"));
    });
    auto v = panelDe(*modelo);
    grabarYTerminar(*v, false);
    ASSERT_FALSE(HasFailure());
    auto* procesando = modeloDe<ProcesandoModelo>(*v, QStringLiteral("procesandoView"));
    ASSERT_NE(procesando, nullptr);
    ASSERT_TRUE(pruebas::esperarQue([&] { return procesando->conFallo(); }, 30s));
    EXPECT_EQ(procesando->filasDePasos().first().estado, Procesado::EstadoFila::fallo);
    EXPECT_NE(v->item(QStringLiteral("textoFallo")), nullptr);
    v->capturar(QStringLiteral("procesando"), QStringLiteral("subidaFallida"));

    servidor.dejarDeManejar(QStringLiteral("trozo_url"));
    v->clic(v->item(QStringLiteral("botonReintentar")));
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->pantalla() == PantallaPanel::inicio; }, 30s));
    ASSERT_EQ(modelo->reuniones().size(), 1);
    EXPECT_EQ(modelo->reuniones()[0].fase().tipo(), FaseReunion::Tipo::lista);
}

INSTANTIATE_TEST_SUITE_P(Servidor, CaminoFallido, ::testing::Values(true),
                         [](const auto&) { return "ConServidor"; });

}  // namespace
