// The floating window's view model: what the orb shows, and the setup that cannot be repeated
// in the middle of a meeting.
#include "CorroUI/panel/VistaPanel.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/CorroUI/PanelDePrueba.h"
#include "tests/fixtures/Esperar.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

class VistaPanel_ : public pruebas::ConModelo {
protected:
    pruebas::BancoPanel banco;
};

TEST_F(VistaPanel_, RepetirLaConfiguracionSoloSinReunion) {
    auto modelo = crear(dependencias());
    PanelController& panel = banco.crear();
    modelo->setPanel(std::shared_ptr<Panel>(&panel, [](Panel*) {}));
    VistaPanel vista(*modelo, panel);

    modelo->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    EXPECT_TRUE(vista.reunionEnCurso());
    EXPECT_FALSE(vista.repetirConfiguracion());
    EXPECT_FALSE(vista.configurando());
    EXPECT_EQ(panel.state().mode(), PanelState::Mode::collapsed);

    modelo->setEnCurso(std::nullopt);
    EXPECT_TRUE(vista.repetirConfiguracion());
    EXPECT_TRUE(vista.configurando());
    EXPECT_EQ(panel.state().mode(), PanelState::Mode::expanded);
}

TEST_F(VistaPanel_, ElNivelSoloGrabando) {
    auto modelo = crear(dependencias());
    VistaPanel vista(*modelo, banco.crear());
    grabadora->ponerNiveles(0.7, 0.2);
    EXPECT_EQ(vista.orbLevel(), 0);
    EXPECT_EQ(vista.orbPhase(), int(OrbPhase::idle));
    EXPECT_EQ(vista.pantalla(), QUrl(u"qrc:/Tertulio/Interfaz/qml/pantallas/InicioView.qml"_qs));
}

}  // namespace
