// The orb drawn by its shader in a real window: a clear centre, the ring in the phase's hue,
// nothing outside it; its clock stops while it sleeps; one picture per phase and look.
#include "CorroUI/orbe/MotorOrbe.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace corro;

namespace {

QByteArray orbe(int fase, bool dormido = false) {
    return QStringLiteral(R"(
import QtQuick
import Tertulio.Interfaz
Window {
    width: 152; height: 152; visible: true; color: "transparent"
    OrbeAura { objectName: "aura"; anchors.fill: parent; phase: %1; pausedWhenIdle: %2 }
})")
        .arg(fase)
        .arg(dormido ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// The ring's light, weighted by its alpha, on the circle where the ring rests.
struct Anillo {
    double r = 0, g = 0, b = 0, alfa = 0;
};
Anillo anillo(const QImage& foto) {
    Anillo a;
    const double c = foto.width() / 2.0;
    // Ring radius 0.8 in picture units, the picture drawn 0.86 of the half side.
    const double radio = 0.8 * 0.86 * c;
    double peso = 0;
    for (int i = 0; i < 72; ++i) {
        const double t = i * 2 * M_PI / 72;
        const QColor p = foto.pixelColor(int(c + radio * std::cos(t)), int(c + radio * std::sin(t)));
        a.r += p.redF() * p.alphaF();
        a.g += p.greenF() * p.alphaF();
        a.b += p.blueF() * p.alphaF();
        a.alfa += p.alphaF();
        peso += 1;
    }
    a.r /= a.alfa;
    a.g /= a.alfa;
    a.b /= a.alfa;
    a.alfa /= peso;
    return a;
}

TEST(OrbePixeles, CentroClaroAnilloDeColorYFueraNada) {
    struct Caso {
        const char* que;
        int fase;
        // Which channel leads on the ring.
        char domina;
    } casos[] = {
        {"reposo", 0, 'g'}, {"grabando", 1, 'r'}, {"procesando", 3, 'b'},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        prueba::VentanaDePrueba v(orbe(c.fase));
        ASSERT_TRUE(v.cargada());
        // Past the grow-in.
        QTest::qWait(1200);
        const QImage foto = v.foto();
        ASSERT_EQ(foto.width(), 152 * int(v.ventana().devicePixelRatio()));
        EXPECT_LT(foto.pixelColor(foto.width() / 2, foto.height() / 2).alphaF(), 0.1);
        for (const QPoint esquina : {QPoint(1, 1), QPoint(foto.width() - 2, 1), QPoint(1, foto.height() - 2)}) {
            EXPECT_LT(foto.pixelColor(esquina).alpha(), 3);
        }
        const Anillo a = anillo(foto);
        EXPECT_GT(a.alfa, 0.3);
        const double rojo = a.r, verde = a.g, azul = a.b;
        const double lider = c.domina == 'r' ? rojo - azul : c.domina == 'g' ? std::max(verde, azul) - rojo : azul - verde;
        EXPECT_GT(lider, 0.1) << rojo << " " << verde << " " << azul;
    }
}

TEST(OrbePixeles, DormidoNoAvanza) {
    prueba::VentanaDePrueba v(orbe(0, true));
    ASSERT_TRUE(v.cargada());
    auto* motor = v.raiz()->findChild<MotorOrbe*>(QStringLiteral("motorOrbe"));
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->fps(), 0);
    // Still frames may be drawn again (an exposure), but the orb's time stands.
    const float antes = motor->dinamica().t;
    QTest::qWait(500);
    EXPECT_EQ(motor->dinamica().t, antes);
    // Recording wakes it at its small-orb pace; a hidden window puts it to sleep again.
    motor->setPhase(int(OrbPhase::recording));
    EXPECT_EQ(motor->fps(), 120);
    QTest::qWait(300);
    EXPECT_GT(motor->dinamica().t, antes);
    v.ventana().hide();
    QTest::qWait(50);
    EXPECT_EQ(motor->fps(), 0);
}

TEST(OrbePixeles, Capturas) {
    const char* fases[] = {"reposo", "grabando", "subiendo", "procesando", "lista"};
    for (const bool oscuro : {false, true}) {
        prueba::TemaDePrueba tema(oscuro);
        for (int f = 0; f < 5; ++f) {
            prueba::VentanaDePrueba v(orbe(f));
            ASSERT_TRUE(v.cargada());
            QTest::qWait(1000);
            v.capturar(QStringLiteral("orbe"), QString::fromLatin1(fases[f]));
        }
    }
}

TEST(OrbePixeles, EntraGirandoYCreciendoCuandoSeVePorPrimeraVez) {
    // An orb inside something faded out, as in a folded panel: nobody sees it yet.
    prueba::VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Item {
    width: 152; height: 152
    Item {
        objectName: "tapa"; anchors.fill: parent; opacity: 0
        OrbeAura { anchors.fill: parent; phase: 0 }
    }
})", {}, {152, 152});
    ASSERT_TRUE(v.cargada());
    auto* motor = v.raiz()->findChild<MotorOrbe*>(QStringLiteral("motorOrbe"));
    ASSERT_NE(motor, nullptr);
    QTest::qWait(300);
    EXPECT_EQ(motor->fps(), 0);
    EXPECT_EQ(motor->dinamica().reveal, 0.0f);
    EXPECT_FLOAT_EQ(motor->dinamica().kick, 1.2f);
    // The panel fades in: the orb wakes, spins in and grows in from nothing.
    v.item(QStringLiteral("tapa"))->setOpacity(1);
    EXPECT_TRUE(pruebas::esperarQue([&] { return motor->fps() > 0; }));
    EXPECT_TRUE(pruebas::esperarQue([&] { return motor->dinamica().reveal > 0 && motor->dinamica().reveal < 1; }));
    EXPECT_TRUE(pruebas::esperarQue([&] { return motor->dinamica().reveal == 1; }, std::chrono::seconds(20)));
    EXPECT_LT(motor->dinamica().kick, 1.2f);
    // Faded out again it sleeps; faded in again it wakes.
    v.item(QStringLiteral("tapa"))->setOpacity(0);
    EXPECT_TRUE(pruebas::esperarQue([&] { return motor->fps() == 0; }));
    v.item(QStringLiteral("tapa"))->setOpacity(1);
    EXPECT_TRUE(pruebas::esperarQue([&] { return motor->fps() > 0; }));
}

}  // namespace
