// The running application in-process on the test display, over the model's test doubles: the
// launch sequence, the orb and the panel in their real window, the keys, the tray menu under the
// test tray host, the global shortcut and the floating notice.
#include "CorroCore/CorroLanguage.h"
#include "CorroUI/aplicacion/Aplicacion.h"
#include "CorroUI/aviso/AvisoFlotante.h"
#include "CorroUI/barra/BarraMenu.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/panel/PanelController.h"
#include "CorroUI/tema/Theme.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/DoblesModelo.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/Latidos.h"
#include "tests/fixtures/ProgramaReal.h"
#include "tests/fixtures/ServicioParado.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTest>

#include <gmock/gmock.h>

using namespace corro;
using Mode = PanelState::Mode;

namespace {

class ConAplicacion : public ::testing::Test {
protected:
    void arrancar(bool configurado = true) {
        // The tray's clock reads the real time.
        reloj.poner(QDateTime::currentDateTimeUtc());
        if (configurado) preferencias->poner(QStringLiteral("corro.arranque.terminado"), true);
        app = std::make_unique<Aplicacion>(
            [this] {
                Dependencias d;
                d.permisos = permisos;
                d.grabadora = grabadora;
                d.nube = nube;
                return d;
            },
            preferencias, Aplicacion::Opciones{true, nullptr});
        app->arrancar();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->ventana()));
    }

    PanelController& panel() { return *app->panel(); }
    QQuickWindow& ventana() { return *app->ventana(); }
    bool esperarModo(Mode m) {
        return pruebas::esperarQue([&] { return panel().state().mode() == m; });
    }

    pruebas::HogarTemporal hogar;
    pruebas::RelojPrueba reloj;
    std::shared_ptr<plataforma::Preferencias> preferencias =
        std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    std::shared_ptr<pruebas::GrabadoraPrueba> grabadora =
        std::make_shared<pruebas::GrabadoraPrueba>(plataforma::CarpetasXdg::trozos(), reloj);
    std::shared_ptr<pruebas::NubePrueba> nube = std::make_shared<pruebas::NubePrueba>();
    std::shared_ptr<pruebas::PermisosPrueba> permisos = std::make_shared<pruebas::PermisosPrueba>();
    std::unique_ptr<Aplicacion> app;
};

TEST_F(ConAplicacion, PrimerArranqueAbreElPanel) {
    arrancar(false);
    EXPECT_EQ(panel().state().mode(), Mode::expanded);
    EXPECT_EQ(ventana().size(), QSize(484, 704));
    // The panel is drawn, with the onboarding inside it.
    const auto buscar = [&](const char* nombre) {
        return ventana().contentItem()->findChild<QQuickItem*>(QString::fromLatin1(nombre));
    };
    ASSERT_TRUE(pruebas::esperarQue([&] { return buscar("marcoPanel") != nullptr; }));
    EXPECT_TRUE(buscar("marcoPanel")->isVisible());
    auto* arranque = qobject_cast<QQuickItem*>(buscar("arranquePanel"));
    ASSERT_NE(arranque, nullptr);
    auto* paso = arranque->property("item").value<QQuickItem*>();
    ASSERT_NE(paso, nullptr);
    // Laid out at the panel's size from the start (its margins off), its effects after its first frame.
    EXPECT_EQ(paso->width(), 484 - 2 * 32);
    EXPECT_TRUE(pruebas::esperarQue([] { return Theme::delProceso().efectosPanel(); }));
    // What the model says next leaves the onboarding on the screen as it is.
    Q_EMIT app->modelo()->derivadoChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(arranque->property("item").value<QQuickItem*>(), paso);
    const QString carpeta = qEnvironmentVariable("TERTULIO_CAPTURAS");
    for (const bool oscuro : {false, true}) {
        prueba::TemaDePrueba tema(oscuro);
        // The panel has grown out of its anchor.
        QTest::qWait(1500);
        if (carpeta.isEmpty()) continue;
        const QString nombre = QStringLiteral("panel-marco-%1-%2.png")
                                   .arg(oscuro ? QStringLiteral("oscuro") : QStringLiteral("claro"), CorroLanguage::code());
        EXPECT_TRUE(ventana().grabWindow().save(carpeta + QLatin1Char('/') + nombre));
    }
}

TEST_F(ConAplicacion, SinNadaQueRecuperarSoloElOrbe) {
    arrancar();
    EXPECT_EQ(panel().state().mode(), Mode::collapsed);
    EXPECT_EQ(ventana().size(), QSize(76, 76));
    EXPECT_TRUE(ventana().isVisible());
    const Qt::WindowFlags f = ventana().flags();
    EXPECT_TRUE(f.testFlag(Qt::Tool) && f.testFlag(Qt::FramelessWindowHint) && f.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowDoesNotAcceptFocus));
    // No taskbar or pager lists it.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(ventana().winId()),
                                          QStringLiteral("_NET_WM_STATE")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QString estado = QString::fromLatin1(xprop.readAllStandardOutput());
    EXPECT_TRUE(estado.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << estado.toStdString();
    EXPECT_TRUE(estado.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")));
}

TEST_F(ConAplicacion, ClicEnElOrbeAbreYEscapeCierra) {
    arrancar();
    QTest::mouseClick(&ventana(), Qt::LeftButton, {}, QPoint(38, 38));
    ASSERT_TRUE(esperarModo(Mode::expanded));
    EXPECT_TRUE(pruebas::esperarQue([&] { return ventana().size() == QSize(484, 704); }));
    EXPECT_FALSE(ventana().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QTest::keyClick(&ventana(), Qt::Key_Escape);
    ASSERT_TRUE(esperarModo(Mode::collapsed));
    EXPECT_TRUE(pruebas::esperarQue([&] { return ventana().size() == QSize(76, 76); }));
    EXPECT_TRUE(ventana().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Ctrl+W folds it too.
    panel().expand();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    QTest::keyClick(&ventana(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(esperarModo(Mode::collapsed));
}

TEST_F(ConAplicacion, ArrastrarElOrbeLoLlevaAlOtroBorde) {
    arrancar();
    const QPoint antes = ventana().position();
    QTest::mousePress(&ventana(), Qt::LeftButton, {}, QPoint(38, 38));
    // The controller reads the pointer itself: move the real one.
    for (int i = 1; i <= 12; ++i) {
        QCursor::setPos(antes + QPoint(38 - 80 * i, 38));
        QTest::mouseMove(&ventana(), ventana().mapFromGlobal(antes + QPoint(38 - 80 * i, 38)));
        QTest::qWait(10);
    }
    EXPECT_TRUE(panel().state().isDragging());
    QTest::mouseRelease(&ventana(), Qt::LeftButton, {}, ventana().mapFromGlobal(QCursor::pos()));
    EXPECT_FALSE(panel().state().isDragging());
    EXPECT_EQ(panel().placement().edge, OrbPlacement::Edge::left);
    EXPECT_TRUE(pruebas::esperarQue([&] { return ventana().x() == 10; }));
    EXPECT_EQ(panel().state().mode(), Mode::collapsed);
}

TEST_F(ConAplicacion, ElMenuDeLaBandeja) {
    arrancar();
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    BarraMenu& barra = *app->barra();
    EXPECT_TRUE(barra.icono().isVisible());
    const auto titulos = [&] {
        Q_EMIT barra.menu().aboutToShow();
        QStringList t;
        for (const QAction* a : barra.menu().actions()) t << (a->isSeparator() ? QStringLiteral("---") : a->text());
        return t;
    };
    EXPECT_EQ(titulos().first(), loc("Grabar reunión"));
    // Recording from the tray starts the meeting and opens the panel under the item.
    barra.menu().actions().first()->trigger();
    ASSERT_TRUE(pruebas::esperarQue([&] { return app->modelo()->grabando(); }));
    EXPECT_EQ(panel().state().mode(), Mode::expanded);
    const QStringList grabando = titulos();
    EXPECT_TRUE(grabando.first().startsWith(QStringLiteral("● "))) << grabando.first().toStdString();
    EXPECT_TRUE(grabando.contains(loc("Terminar y sacar el acta")));
    // The tooltip carries the clock from the next tick.
    const QRegularExpression conReloj(QLatin1Char('^') +
                                      QRegularExpression::escape(locf("Tertulio, grabando %@", {QStringLiteral("RELOJ")}))
                                          .replace(QStringLiteral("RELOJ"), QStringLiteral("\\d\\d:\\d\\d")) +
                                      QLatin1Char('$'));
    EXPECT_TRUE(pruebas::esperarQue([&] { return conReloj.match(barra.icono().toolTip()).hasMatch(); }))
        << barra.icono().toolTip().toStdString();
    // While a meeting is under way the setup cannot be repeated.
    EXPECT_TRUE(app->modelo()->enCurso().has_value());
}

// A tray of StatusNotifierItems whose host stops answering (stopped with SIGSTOP) holds nothing
// up, at rest and while recording: the interface thread keeps its 20-ms beat through the tray
// item's repaints (run at once here, and every second while recording), and a click on the orb
// still opens the panel. The beat is read before the click and with the orb folded away (the
// panel's views being built and the recording orb's frames, slow under the sanitizers, are the
// window's own work, not a wait on the tray).
TEST_F(ConAplicacion, UnaBandejaParadaNoDetieneLaInterfaz) {
    QProcess vigilante;
    vigilante.start(QStringLiteral(TERTULIO_VIGILANTE_SNI), QStringList{});
    ASSERT_TRUE(vigilante.waitForReadyRead(10'000));
    ASSERT_EQ(vigilante.readAllStandardOutput().trimmed(), "listo");
    arrancar();
    BarraMenu& barra = *app->barra();
    for (const bool grabando : {false, true}) {
        SCOPED_TRACE(grabando ? "grabando" : "en reposo");
        if (grabando) {
            // From the tray's menu, which opens the panel under the item; folded again.
            Q_EMIT barra.menu().aboutToShow();
            barra.menu().actions().first()->trigger();
            ASSERT_TRUE(pruebas::esperarQue([&] { return app->modelo()->grabando(); }));
            ASSERT_TRUE(esperarModo(Mode::expanded));
            panel().collapse();
        }
        ASSERT_TRUE(esperarModo(Mode::collapsed));
        ASSERT_TRUE(pruebas::esperarQue([&] { return ventana().size() == QSize(76, 76); }));
        panel().setConOrbe(false);
        // The window's last frames are over: the beat measures the tray alone.
        QTest::qWait(2000);
        pruebas::ServicioParado parado(vigilante.processId());
        ASSERT_TRUE(parado.parado());
        {
            pruebas::Latidos latidos;
            barra.pintar();
            // At rest the next tick is 15 s away; while recording, three of the clock's ticks.
            QTest::qWait(grabando ? 3000 : 1000);
            latidos.informar(grabando ? "bandeja parada, grabando" : "bandeja parada, en reposo");
            EXPECT_LE(latidos.peorRetraso(), std::chrono::milliseconds(100));
        }
        panel().setConOrbe(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana()));
        QTest::mouseClick(&ventana(), Qt::LeftButton, {}, QPoint(38, 38));
        EXPECT_TRUE(esperarModo(Mode::expanded));
        panel().collapse();
    }
    vigilante.terminate();
    vigilante.waitForFinished();
}

TEST_F(ConAplicacion, TerminarGuardaLaGrabacionComoNoCortada) {
    arrancar();
    app->alTerminar();
    app->alTerminar();
    EXPECT_EQ(grabadora->salidasVoluntarias, 1);
}

TEST_F(ConAplicacion, ElAtajoMuestraElAviso) {
    arrancar();
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+c")});
    // Seen once is enough: on a busy machine the notice's first frame can take most of its time
    // on screen, and its hiding timer may fire in the same pass as the check that saw it.
    bool visto = false;
    ASSERT_TRUE(pruebas::esperarQue([&] { return visto = visto || app->aviso()->visible(); }));
    EXPECT_EQ(app->aviso()->texto(), loc("No estás grabando: no hay captura"));
    EXPECT_FALSE(app->aviso()->ok());
    // The notice hides by itself and never took the keyboard.
    EXPECT_TRUE(pruebas::esperarQue([&] { return !app->aviso()->visible(); }, std::chrono::seconds(30)));
    EXPECT_EQ(panel().state().mode(), Mode::collapsed);
}

TEST_F(ConAplicacion, ElAvisoSeColocaYSeReemplaza) {
    arrancar();
    AvisoFlotante& aviso = *app->aviso();
    aviso.mostrar(QStringLiteral("Captura 1 añadida"), AvisoFlotante::Tono::ok);
    QWindow* ventanaAviso = nullptr;
    ASSERT_TRUE(pruebas::esperarQue([&] {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->flags().testFlag(Qt::WindowTransparentForInput) && w->isVisible()) ventanaAviso = w;
        }
        return ventanaAviso != nullptr;
    }));
    // Where the X server has put the card: centred on the display, 24 points under its top.
    const QRect pantalla = ventanaAviso->screen()->availableGeometry();
    const auto centradoEnX = [&] {
        std::optional<pruebas::VentanaX> enX;
        const bool centrado = pruebas::esperarQue([&] {
            for (const pruebas::VentanaX& v : pruebas::ProgramaReal::ventanasDe(QCoreApplication::applicationPid())) {
                if (v.geometria.size() == ventanaAviso->size()) enX = v;
            }
            return enX && std::abs(enX->geometria.center().x() - pantalla.center().x()) <= 1 &&
                   enX->geometria.y() == pantalla.y() + 24;
        });
        if (!centrado) ADD_FAILURE() << "en X: " << (enX ? enX->geometria.x() : -1) << " ancho " << ventanaAviso->width();
    };
    centradoEnX();
    const int anchoCorto = ventanaAviso->width();
    aviso.mostrar(QStringLiteral("No se ha podido hacer la captura, y es un texto largo"), AvisoFlotante::Tono::fallo);
    EXPECT_TRUE(pruebas::esperarQue([&] { return ventanaAviso->width() > anchoCorto; }));
    EXPECT_NEAR(ventanaAviso->geometry().center().x(), pantalla.center().x(), 1);
    EXPECT_EQ(ventanaAviso->y(), pantalla.y() + 24);
    EXPECT_TRUE(ventanaAviso->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // The wider card, not the place worked out for the shorter one.
    centradoEnX();
}

}  // namespace
