// The floating window's view model: what the orb shows, the setup that cannot be repeated in
// the middle of a meeting, and when the folded panel's views may go.
#include "CorroUI/panel/VistaPanel.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/CorroUI/PanelDePrueba.h"
#include "tests/fixtures/Esperar.h"

#include <QSignalSpy>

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

// Folded and left alone, the panel lets its views go, once per folding; never while a meeting
// is under way (its screen keeps its state), nor while the panel is open.
TEST_F(VistaPanel_, ElPanelPlegadoSeSueltaSinReunion) {
    using namespace std::chrono_literals;
    auto modelo = crear(dependencias());
    PanelController& panel = banco.crear();
    VistaPanel vista(*modelo, panel);
    QSignalSpy soltado(&vista, &VistaPanel::soltarPanel);
    const auto abrirYPlegar = [&] {
        panel.expand();
        banco.animaciones->acabarTodas();
        ASSERT_TRUE(vista.expandido());
        panel.collapse();
        banco.animaciones->acabarTodas();
        ASSERT_FALSE(vista.expandido());
    };

    abrirYPlegar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return soltado.count() == 1; }, 30s));
    // Nothing more while it stays folded, even when the model moves.
    modelo->setEnCurso(std::nullopt);
    EXPECT_FALSE(pruebas::esperarQue([&] { return soltado.count() > 1; }, VistaPanel::esperaParaSoltar + 1s));

    // Recording: folded, the recording screen stays made.
    modelo->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    abrirYPlegar();
    EXPECT_FALSE(pruebas::esperarQue([&] { return soltado.count() > 1; }, VistaPanel::esperaParaSoltar + 1s));
    // Once the meeting is over it goes.
    modelo->setEnCurso(std::nullopt);
    EXPECT_TRUE(pruebas::esperarQue([&] { return soltado.count() == 2; }, 30s));

    // Open: it stays, however long.
    panel.expand();
    banco.animaciones->acabarTodas();
    EXPECT_FALSE(pruebas::esperarQue([&] { return soltado.count() > 2; }, VistaPanel::esperaParaSoltar + 1s));
}

}  // namespace
