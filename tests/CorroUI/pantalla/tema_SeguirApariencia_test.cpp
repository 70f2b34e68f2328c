#include "CorroUI/apariencia/ControlApariencia.h"
#include "CorroUI/tema/SeguirApariencia.h"
#include "CorroUI/tema/Theme.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ventanas/VentanaDePrueba.h"

#include <QGuiApplication>
#include <QPalette>

#include <gmock/gmock.h>

using namespace corro;

namespace {

class RelojQuieto final : public Reloj {
public:
    QDateTime ahora() const override { return QDateTime(QDate(2026, 6, 1), QTime(12, 0)); }
};

}  // namespace

// The user's choice recolours the open windows and the application's own palette (tray menu,
// dialogs) at once, with no window rebuilt.
TEST(SeguirApariencia, LaEleccionRecoloreaVentanasYMenus) {
    pruebas::HogarTemporal hogar;
    auto preferencias = std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    ControlApariencia control(preferencias, std::make_shared<RelojQuieto>());
    control.elegir(PreferenciaApariencia::clara);
    Theme& tema = Theme::delProceso();
    seguirApariencia(control, tema);
    EXPECT_FALSE(tema.oscuro());
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xF5F5F7u);

    prueba::VentanaDePrueba v(R"(
import QtQuick
import Tertulio.Interfaz
Rectangle { objectName: "lienzo"; color: Theme.paleta.text })");
    ASSERT_TRUE(v.cargada());
    QQuickItem* lienzo = v.item(u"lienzo"_qs);
    EXPECT_EQ(v.colorEn(lienzo, {10, 10}).rgb() & 0xFFFFFF, 0x1D1D1Fu);

    control.elegir(PreferenciaApariencia::oscura);
    EXPECT_TRUE(tema.oscuro());
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0x0B0F14u);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0xF5F5F7u);
    EXPECT_EQ(v.colorEn(lienzo, {10, 10}).rgb() & 0xFFFFFF, 0xF5F5F7u);

    control.elegir(PreferenciaApariencia::clara);
    EXPECT_FALSE(tema.oscuro());
}
