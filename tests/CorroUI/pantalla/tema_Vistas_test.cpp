#include "CorroUI/tema/FondoVentana.h"
#include "CorroUI/tema/SimboloPintado.h"
#include "CorroUI/tema/Theme.h"
#include "Plataforma/Escritorio/Compositor.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QDirIterator>
#include <QProcess>
#include <QQmlComponent>
#include <QStandardPaths>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <utility>

using namespace corro;
using prueba::TemaDePrueba;
using prueba::VentanaDePrueba;

namespace {

bool verdoso(const QColor& c) { return c.green() > c.red() + 30 && c.green() > c.blue() + 30; }
bool gris(const QColor& c) { return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12; }

// Every shared view and style, for the pictures.
const QByteArray muestrario = R"(
import QtQuick
import QtQuick.Layouts
import Tertulio.Interfaz
Item {
    width: 484; height: 704
    PanelGlass { anchors.fill: parent; anchors.margins: 32 }
    ColumnLayout {
        x: 52; y: 76; width: 380; spacing: 12
        Logotipo { alto: 22 }
        TituloSeccion { texto: "Sección" }
        RowLayout {
            spacing: 10
            BotonProminente { text: "Grabar" }
            BotonProminente { text: "Borrar"; destructive: true }
            BotonProminente { text: "Apagado"; enabled: false }
            BotonProminente { text: "+"; circular: true; grande: true }
        }
        RowLayout {
            spacing: 10
            BotonSecundario { text: "Copiar"; simbolo: "copiar" }
            BotonCapsula { titulo: "Capturas"; simbolo: "camara"; on: true }
            BotonCapsula { titulo: "Micro"; simbolo: "microfono" }
        }
        RowLayout {
            spacing: 16
            BotonRedondo { forma: "grabar"; diametro: 64; text: "Grabar" }
            BotonRedondo { forma: "terminar"; diametro: 64; text: "Terminar" }
            BotonRedondo { forma: "grabar"; diametro: 44; enabled: false; text: "Grabar" }
            Iniciales { titulo: "Reunión de equipo" }
            Iniciales { titulo: "The state of AI" }
        }
        BotonFila {
            Layout.fillWidth: true
            seleccionado: true
            contentItem: Text { text: "Fila elegida"; color: Theme.paleta.text; verticalAlignment: Text.AlignVCenter }
        }
        BotonFila {
            Layout.fillWidth: true
            contentItem: Text { text: "Fila"; color: Theme.paleta.text; verticalAlignment: Text.AlignVCenter }
        }
        Interruptor { Layout.fillWidth: true; text: "Abrir al iniciar sesión"; checked: true }
        HardwareModule {
            Layout.fillWidth: true; Layout.preferredHeight: 56; lit: Theme.paleta.neonVerde
            Text { x: 16; y: 18; text: "Tarjeta encendida"; color: Theme.paleta.text }
        }
        RecessedField {
            Layout.fillWidth: true; Layout.preferredHeight: 36; radio: 10
            Text { x: 12; y: 10; text: "Campo"; color: Theme.paleta.secondaryText }
        }
        HardwareScreen {
            id: pantalla
            Layout.fillWidth: true; Layout.preferredHeight: 64
            OndaPista { x: 14; y: 20; alto: 24; color: Theme.neonPantalla(0); historial: [0, .1, .3, .7, 1, .6, .2, .05, .4, .9, .5, .2] }
            Text { x: 200; y: 22; text: "12:34"; color: pantalla.paleta.text; font.family: Theme.familiaCifras; font.pixelSize: 18 }
        }
    }
}
)";

class VistasDelTema : public ::testing::Test {};

}  // namespace

TEST_F(VistasDelTema, CadaArchivoDelModuloCargaSinAvisos) {
    QQmlEngine motor;
    prueba::prepararMotor(motor);
    QStringList avisos;
    QObject::connect(&motor, &QQmlEngine::warnings, [&](const QList<QQmlError>& es) {
        for (const QQmlError& e : es) avisos.append(e.toString());
    });
    int vistas = 0;
    QDirIterator it(u":/Tertulio/Interfaz/qml"_qs, {u"*.qml"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        SCOPED_TRACE(ruta.toStdString());
        ++vistas;
        QQmlComponent componente(&motor, QUrl(u"qrc"_qs + ruta));
        ASSERT_TRUE(componente.isReady()) << componente.errorString().toStdString();
        std::unique_ptr<QObject> objeto(componente.create());
        if (!objeto) {
            // Views that need their model are created by their own tests.
            for (const QQmlError& e : componente.errors()) {
                EXPECT_TRUE(e.description().contains(u"Required property"_qs)) << e.toString().toStdString();
            }
        }
        QCoreApplication::processEvents();
    }
    EXPECT_GT(vistas, 0);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

TEST_F(VistasDelTema, MuestrarioEnClaroYOscuro) {
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        VentanaDePrueba v(muestrario, {}, {484, 704});
        ASSERT_TRUE(v.cargada());
        const QImage foto = v.foto();
        // The veil follows the look: light canvas or dark canvas behind everything.
        const QColor fondo = foto.pixelColor(40, 690);
        if (oscuro) EXPECT_LT(fondo.lightness(), 80) << fondo.name().toStdString();
        else EXPECT_GT(fondo.lightness(), 170) << fondo.name().toStdString();
        v.capturar(u"tema"_qs, u"muestrario"_qs);
    }
}

TEST_F(VistasDelTema, LaPantallaDeHardwareEsOscuraTambienEnClaro) {
    TemaDePrueba tema(false);
    VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Item {
    HardwareScreen {
        id: pantalla
        x: 20; y: 20; width: 200; height: 100
        Rectangle { objectName: "tinta"; x: 50; y: 30; width: 100; height: 40; color: pantalla.paleta.text }
    }
})");
    ASSERT_TRUE(v.cargada());
    EXPECT_EQ(v.colorEn(v.item(u"tinta"_qs), {50, 20}).rgb() & 0xFFFFFF, 0xF5F5F7u);
    // The display itself is the near-black screen colour under its glare.
    EXPECT_LT(v.foto().pixelColor(40, 100).lightness(), 30);
}

TEST_F(VistasDelTema, LosBordesDejanPasarLosClics) {
    VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Item {
    property int clics: 0
    MouseArea { objectName: "debajo"; x: 20; y: 20; width: 300; height: 200; onClicked: parent.clics++ }
    GlassOutline { objectName: "contorno"; x: 20; y: 20; width: 140; height: 40 }
    HardwareModule { objectName: "tarjeta"; x: 20; y: 80; width: 280; height: 60; lit: Theme.paleta.neonVerde }
    HardwareScreen { objectName: "pantalla"; x: 180; y: 20; width: 120; height: 40 }
})");
    ASSERT_TRUE(v.cargada());
    v.clic(v.item(u"contorno"_qs), {1, 20});
    v.clic(v.item(u"tarjeta"_qs), {1, 30});
    v.clic(v.item(u"tarjeta"_qs));
    v.clic(v.item(u"pantalla"_qs));
    EXPECT_EQ(v.raiz()->property("clics").toInt(), 4);
}

TEST_F(VistasDelTema, BotonesPorEstado) {
    TemaDePrueba tema(false);
    VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Item {
    property int pulsados: 0
    BotonProminente { objectName: "verde"; x: 20; y: 20; text: "Grabar"; onClicked: parent.pulsados++ }
    BotonProminente { objectName: "apagado"; x: 140; y: 20; text: "Grabar"; enabled: false; onClicked: parent.pulsados++ }
    BotonProminente { objectName: "rojo"; x: 260; y: 20; text: "Borrar"; destructive: true }
    BotonFila { objectName: "fila"; x: 20; y: 80; width: 300
        contentItem: Text { text: "Fila" } }
    Interruptor { objectName: "interruptor"; x: 20; y: 150; width: 300; text: "Capturas" }
    BotonRedondo { objectName: "redondo"; x: 20; y: 210; diametro: 60; enabled: false; onClicked: parent.pulsados++ }
})");
    ASSERT_TRUE(v.cargada());
    QQuickItem* verde = v.item(u"verde"_qs);
    QQuickItem* apagado = v.item(u"apagado"_qs);
    EXPECT_TRUE(verdoso(v.colorEn(verde, {6, verde->height() / 2})));
    EXPECT_TRUE(gris(v.colorEn(apagado, {6, apagado->height() / 2})));
    const QColor rojo = v.colorEn(v.item(u"rojo"_qs), {6, 14});
    EXPECT_GT(rojo.red(), rojo.green() + 60);

    v.clic(verde);
    v.clic(apagado);
    v.clic(v.item(u"redondo"_qs));
    EXPECT_EQ(v.raiz()->property("pulsados").toInt(), 1);

    // Held down, the primary button shrinks; released, it comes back.
    const QPoint centro = verde->mapToScene({verde->width() / 2, verde->height() / 2}).toPoint();
    QTest::mousePress(&v.ventana(), Qt::LeftButton, {}, centro);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(verde->scale() - 0.96) < 0.001; }, 2000));
    QTest::mouseRelease(&v.ventana(), Qt::LeftButton, {}, centro);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(verde->scale() - 1) < 0.001; }, 2000));

    // A row lights up under the pointer.
    QQuickItem* fila = v.item(u"fila"_qs);
    const QColor antes = v.colorEn(fila, {fila->width() - 20, fila->height() / 2});
    v.mover(fila);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fila->property("hovered").toBool(); }, 1000));
    const QColor encima = v.colorEn(fila, {fila->width() - 20, fila->height() / 2});
    EXPECT_LT(encima.lightness(), antes.lightness());

    // The switch flips on a click anywhere on its row and its knob goes right.
    QQuickItem* interruptor = v.item(u"interruptor"_qs);
    v.clic(interruptor, {10, interruptor->height() / 2});
    EXPECT_TRUE(interruptor->property("checked").toBool());
    QQuickItem* pomo = v.item(u"pomo"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pomo->x() > 10; }, 2000));
    EXPECT_TRUE(verdoso(v.colorEn(v.item(u"pista"_qs), {3, 11})));
}

TEST_F(VistasDelTema, ElLogotipoSigueAlAspecto) {
    for (const bool oscuro : {false, true}) {
        TemaDePrueba tema(oscuro);
        VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Item { Logotipo { objectName: "logo"; x: 10; y: 10; alto: 30 } }
)");
        ASSERT_TRUE(v.cargada());
        QQuickItem* logo = v.item(u"logo"_qs);
        auto* imagen = logo->childItems().value(0);
        ASSERT_NE(imagen, nullptr);
        EXPECT_EQ(imagen->property("status").toInt(), 1) << "la imagen del logotipo carga";
        EXPECT_TRUE(imagen->property("source").toString().endsWith(oscuro ? u"logotipo-oscuro.svg"_qs
                                                                          : u"logotipo-claro.svg"_qs));
        EXPECT_GT(logo->implicitWidth(), 60);
    }
}

// A symbol is drawn in the colour it is given, whatever colours its file holds, and fitted to
// its item: every pixel it covers on a white ground lies between white and that colour (give or
// take the rounding of a faint edge stored premultiplied), and it fills the item's height. A
// name that is no symbol draws nothing.
TEST_F(VistasDelTema, ElSimboloSePintaDeSuColor) {
    for (const QColor color : {QColor(0xE0, 0x20, 0x20), QColor(0x20, 0x60, 0xF0)}) {
        SCOPED_TRACE(color.name().toStdString());
        VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Rectangle {
    property color tinta
    color: "white"
    Simbolo { objectName: "simbolo"; x: 20; y: 20; nombre: "microfono"; tamano: 48; color: parent.tinta }
}
)",
                          {{u"tinta"_qs, color}});
        ASSERT_TRUE(v.cargada());
        QQuickItem* simbolo = v.item(u"simbolo"_qs);
        const QImage foto = v.foto();
        const qreal escala = foto.devicePixelRatio();
        const QRect caja = QRectF(simbolo->mapRectToScene(simbolo->boundingRect()).topLeft() * escala,
                                  simbolo->size() * escala).toRect();
        QRect pintado;
        for (int y = caja.top(); y <= caja.bottom(); ++y) {
            for (int x = caja.left(); x <= caja.right(); ++x) {
                const QColor c = foto.pixelColor(x, y);
                if (c == Qt::white) continue;
                pintado |= QRect(x, y, 1, 1);
                const std::array<std::pair<int, int>, 3> canales{
                    {{c.red(), color.red()}, {c.green(), color.green()}, {c.blue(), color.blue()}}};
                // How far from white towards the colour, read from the channel that moves most.
                const auto [visto, lejos] = *std::min_element(canales.begin(), canales.end(),
                                                               [](auto p, auto q) { return p.second < q.second; });
                const double a = (255.0 - visto) / (255.0 - lejos);
                for (const auto& [canal, objetivo] : canales)
                    ASSERT_NEAR(canal, 255.0 - a * (255.0 - objetivo), 6.0) << "at " << x << "," << y;
            }
        }
        ASSERT_FALSE(pintado.isEmpty());
        // The microphone is taller than it is wide: its height fills the item's, less its margins.
        EXPECT_GT(pintado.height(), 0.7 * caja.height());
        EXPECT_LT(pintado.width(), pintado.height());
    }
    EXPECT_TRUE(SimboloPintado::dibujar(u"ninguno"_qs, Qt::red, {32, 32}).isNull());
    EXPECT_FALSE(SimboloPintado::dibujar(u"microfono"_qs, Qt::red, {32, 32}).isNull());
}

// A see-through window is see-through only when a compositor draws it; without one it is
// opaque in the canvas colour, never black.
TEST_F(VistasDelTema, TransparenteSoloConCompositor) {
    const auto fotoDeFondo = [](bool esperado) {
        QQuickWindow ventana;
        ventana.resize(120, 120);
        EXPECT_EQ(prepararFondo(ventana, QColor(0xF5F5F7)), esperado);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        QTest::qWait(50);
        return ventana.grabWindow().pixelColor(5, 5);
    };

    ASSERT_FALSE(plataforma::hayCompositor()) << "the test display starts without a compositor";
    const QColor opaco = fotoDeFondo(false);
    EXPECT_EQ(opaco.alpha(), 255);
    EXPECT_EQ(opaco.rgb() & 0xFFFFFF, 0xF5F5F7u);

    const QString xcompmgr = QStandardPaths::findExecutable(u"xcompmgr"_qs);
    ASSERT_FALSE(xcompmgr.isEmpty()) << "xcompmgr is installed by the test command";
    QProcess compositor;
    compositor.start(xcompmgr, {});
    ASSERT_TRUE(compositor.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([] { return plataforma::hayCompositor(); }, 5000));
    EXPECT_EQ(fotoDeFondo(true).alpha(), 0);
    compositor.terminate();
    compositor.waitForFinished();
    EXPECT_TRUE(QTest::qWaitFor([] { return !plataforma::hayCompositor(); }, 5000));
}
