// A window whose content asks for a new frame all the time (a running animation) on the test
// display, which has no vertical sync: paced, it never puts more frames on screen than its rate
// allows, and it counts each one it draws.
#include "CorroUI/tema/RitmoCuadros.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace corro;

namespace {

const QByteArray girando = R"(
import QtQuick
Window {
    width: 160; height: 160; visible: true
    Rectangle {
        anchors.centerIn: parent
        width: 80; height: 80
        color: "seagreen"
        RotationAnimation on rotation {
            objectName: "giro"
            from: 0; to: 360; duration: 700; loops: Animation.Infinite; running: false
        }
    }
})";

TEST(RitmoCuadros, NuncaMasCuadrosQueSuRitmoYLosCuentaTodos) {
    prueba::VentanaDePrueba v(girando);
    ASSERT_TRUE(v.cargada());
    QQuickWindow& ventana = v.ventana();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QTest::qWait(200);  // the first frames on screen, then the window is still
    constexpr int maximo = 24;
    auto* ritmo = new RitmoCuadros(ventana, QStringLiteral("prueba"), maximo);
    std::atomic<qint64> vistos{0};
    QObject::connect(&ventana, &QQuickWindow::frameSwapped, &ventana, [&vistos] { ++vistos; }, Qt::DirectConnection);
    // Started once both count: the still window drew nothing in between.
    QObject* giro = v.raiz()->findChild<QObject*>(QStringLiteral("giro"));
    ASSERT_NE(giro, nullptr);
    giro->setProperty("running", true);

    // The first frame after attaching may follow the last unpaced one at once.
    QTest::qWait(200);
    const qint64 antes = ritmo->cuadros();
    QElapsedTimer reloj;
    reloj.start();
    QTest::qWait(1500);
    const qint64 cuadros = ritmo->cuadros() - antes;
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;

    EXPECT_GT(cuadros, 5) << "the animation kept the window drawing";
    EXPECT_LE(cuadros, qint64(segundos * maximo) + 1) << cuadros << " frames in " << segundos << " s";
    // Every frame on screen is counted, whichever thread drew it: once the animation stops
    // and the window is still, both counts agree.
    giro->setProperty("running", false);
    QTest::qWait(300);
    EXPECT_EQ(ritmo->cuadros(), vistos.load());
}

}  // namespace
