// The floating window's controller over test ports: opening beside the orb and under the tray
// item, the interruptible close, the click elsewhere, dragging, displays coming and going.
#include "tests/CorroUI/PanelDePrueba.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;
using Mode = PanelState::Mode;

namespace {

using PanelController_ = pruebas::ConPanel;

TEST_F(PanelController_, ArrancaEnElSitioGuardado) {
    OrbPlacement{OrbPlacement::Edge::left, 0.5, {}}.guardar(*preferencias);
    PanelController& c = crear();
    EXPECT_EQ(ventana->marco(), (Rect{10, 10 + 0.5 * 779, 76, 76}));
    EXPECT_FALSE(ventana->visible());
    c.show();
    EXPECT_TRUE(ventana->visible());
    EXPECT_FALSE(ventana->acepta_);
}

TEST_F(PanelController_, SinOrbeNoSeMuestra) {
    PanelController& c = crear();
    c.setConOrbe(false);
    // Before the program's first showing, an orb that comes does not map the window yet.
    c.setOrbeDeRespaldo(true);
    EXPECT_FALSE(ventana->visible());
    c.setOrbeDeRespaldo(false);
    c.show();
    EXPECT_FALSE(ventana->visible());
    c.setOrbeDeRespaldo(true);
    EXPECT_TRUE(ventana->visible());
    c.setOrbeDeRespaldo(false);
    EXPECT_FALSE(ventana->visible());
}

TEST_F(PanelController_, AbreJuntoAlOrbeYLoRecoge) {
    PanelController& c = crear();
    c.show();
    const Rect orbe = ventana->marco();
    c.expand();
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    EXPECT_TRUE(c.state().isOpen());
    EXPECT_EQ(ventana->marco().ancho, 484);
    EXPECT_EQ(ventana->marco().maxX(), 1440);
    EXPECT_TRUE(ventana->tieneTeclado());
    // It grows out of the orb's centre.
    const Punto a = OrbPlacement::anchor(orbe.centro(), ventana->marco());
    EXPECT_EQ(c.state().anchor(), QPointF(a.x, a.y));

    c.collapse();
    EXPECT_FALSE(c.state().isOpen());
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    EXPECT_FALSE(ventana->tieneTeclado());
    ASSERT_EQ(animaciones->pendientes.size(), 1u);
    EXPECT_EQ(animaciones->duraciones.back(), PanelController::duracionMuelle);
    animaciones->acabarTodas();
    EXPECT_EQ(c.state().mode(), Mode::collapsed);
    fotogramas->correr();
    EXPECT_EQ(ventana->marco(), orbe);
    EXPECT_FALSE(c.resorteEnMarcha());
}

TEST_F(PanelController_, AbrirAbiertoSoloDaElTeclado) {
    PanelController& c = crear();
    c.expand();
    const Rect marco = ventana->marco();
    ventana->teclado_ = false;
    c.expand();
    EXPECT_TRUE(ventana->tieneTeclado());
    EXPECT_EQ(ventana->marco(), marco);
    EXPECT_TRUE(c.state().isOpen());
}

TEST_F(PanelController_, RecogerDosVecesCorreUnaVez) {
    PanelController& c = crear();
    int recogidas = 0;
    QObject::connect(&c.state(), &PanelState::modeChanged, [&] {
        if (c.state().mode() == Mode::collapsed) ++recogidas;
    });
    c.expand();
    c.collapse();
    c.collapse();
    EXPECT_EQ(animaciones->pendientes.size(), 1u);
    animaciones->acabarTodas();
    EXPECT_EQ(recogidas, 1);
}

TEST_F(PanelController_, DobleClicEnLaBandejaMientrasSeRecoge) {
    PanelController& c = crear();
    conBandeja(c);
    c.toggleFromMenuBar();
    EXPECT_TRUE(c.desdeBarra());
    EXPECT_EQ(ventana->marco(), (Rect{982, 197, 484, 704}));
    c.toggleFromMenuBar();  // starts the close
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    c.toggleFromMenuBar();  // ends that close at once, then opens again
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    EXPECT_TRUE(c.state().isOpen());
    EXPECT_TRUE(c.desdeBarra());
    // The late end of the first close changes nothing.
    animaciones->acabarTodas();
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    EXPECT_THAT(colgados, ::testing::ElementsAre(true, false, true));
}

TEST_F(PanelController_, SoloBandejaAbreBajoElIcono) {
    PanelController& c = crear();
    conBandeja(c);
    c.setConOrbe(false);
    c.expand();
    EXPECT_TRUE(c.desdeBarra());
    EXPECT_TRUE(c.vigilandoClicFuera());
    c.collapse();
    animaciones->acabarTodas();
    EXPECT_FALSE(ventana->visible());
    // Without a tray item to hang from, it opens beside the orb's spot all the same.
    item.reset();
    c.expand();
    EXPECT_FALSE(c.desdeBarra());
    EXPECT_EQ(ventana->marco().maxX(), 1440);
}

// A panel open from the start hangs from the tray item even with the orb wanted, and is no menu:
// a click elsewhere leaves it open. Without the tray's place it opens beside the orb.
TEST_F(PanelController_, AlArrancarCuelgaDeLaBandejaSinVigilarClics) {
    PanelController& c = crear();
    conBandeja(c);
    c.abrirAlArrancar(true);
    EXPECT_TRUE(c.desdeBarra());
    EXPECT_FALSE(c.vigilandoClicFuera());
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    ventana->clicEnOtra(false);
    animaciones->acabarTodas();
    EXPECT_EQ(c.state().mode(), Mode::expanded);
    // Folded, it goes back into the tray; opened from there, it is a menu again.
    c.collapse();
    animaciones->acabarTodas();
    c.openFromMenuBar();
    EXPECT_TRUE(c.vigilandoClicFuera());

    pruebas::BancoPanel f;
    PanelController& sinBandeja = f.crear();
    f.conBandeja(sinBandeja);
    sinBandeja.abrirAlArrancar(false);
    EXPECT_FALSE(sinBandeja.desdeBarra());
    EXPECT_EQ(sinBandeja.state().mode(), Mode::expanded);
}

TEST_F(PanelController_, ClicFuera) {
    struct Caso {
        const char* que;
        bool propia;
        bool modal;
        bool cierra;
    } casos[] = {
        {"otra aplicación", false, false, true},
        {"otra ventana nuestra", true, false, false},
        {"con un diálogo nuestro abierto", false, true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        pruebas::BancoPanel f;
        PanelController& c = f.crear();
        f.conBandeja(c);
        c.openFromMenuBar();
        f.escritorio->modal = caso.modal;
        f.ventana->clicEnOtra(caso.propia);
        f.animaciones->acabarTodas();
        EXPECT_EQ(c.state().mode(), caso.cierra ? Mode::collapsed : Mode::expanded);
    }
}

TEST_F(PanelController_, JuntoAlOrbeNoVigilaClics) {
    PanelController& c = crear();
    c.expand();
    ventana->clicEnOtra(false);
    EXPECT_EQ(c.state().mode(), Mode::expanded);
}

TEST_F(PanelController_, ElPanelMovidoGuardaElSitioDelOrbe) {
    PanelController& c = crear();
    c.expand();
    ventana->setOrigen({100, 100});
    c.collapse();
    const OrbPlacement guardado = OrbPlacement::cargar(*preferencias);
    EXPECT_EQ(guardado.edge, OrbPlacement::Edge::left);
    EXPECT_DOUBLE_EQ(guardado.verticalFraction, (452 - 48) / 779.0);
    EXPECT_EQ(guardado.screenID, QStringLiteral("pantalla-1"));
    animaciones->acabarTodas();
    fotogramas->correr();
    EXPECT_EQ(ventana->marco().origen(), guardado.spot(pantallaUna().visible));
}

TEST_F(PanelController_, ElegirSoloBandejaConElPanelAbierto) {
    PanelController& c = crear();
    c.show();
    c.expand();
    c.setConOrbe(false);
    EXPECT_TRUE(ventana->visible());
    c.collapse();
    animaciones->acabarTodas();
    EXPECT_FALSE(ventana->visible());
}

TEST_F(PanelController_, ArrastrarYLanzar) {
    PanelController& c = crear();
    c.show();
    escritorio->puntero = {1380, 520};
    c.dragChanged();
    EXPECT_TRUE(c.state().isDragging());
    // Towards the left at 6000 pt/s: thrown across the middle.
    for (int i = 1; i <= 5; ++i) {
        escritorio->segundos += 0.02;
        escritorio->puntero.x -= 120;
        c.dragChanged();
    }
    c.dragEnded();
    EXPECT_FALSE(c.state().isDragging());
    EXPECT_EQ(c.placement().edge, OrbPlacement::Edge::left);
    EXPECT_EQ(OrbPlacement::cargar(*preferencias), c.placement());
    fotogramas->correr();
    EXPECT_EQ(ventana->marco().x, 10);
}

TEST_F(PanelController_, SoltarTrasDescansarNoLanza) {
    PanelController& c = crear();
    c.show();
    escritorio->puntero = {1380, 520};
    c.dragChanged();
    for (int i = 1; i <= 5; ++i) {
        escritorio->segundos += 0.02;
        escritorio->puntero.x -= 100;
        c.dragChanged();
    }
    // Centre at 892 (right of the middle): a throw would carry it left, a rest keeps it right.
    escritorio->segundos += 0.5;
    c.dragEnded();
    EXPECT_EQ(c.placement().edge, OrbPlacement::Edge::right);
}

TEST_F(PanelController_, MenosMovimientoSalta) {
    escritorio->reducir = true;
    PanelController& c = crear();
    c.expand();
    c.collapse();
    EXPECT_EQ(animaciones->duraciones.back(), PanelController::duracionSuave);
    animaciones->acabarTodas();
    EXPECT_FALSE(fotogramas->enMarcha());
    EXPECT_EQ(ventana->marco().origen(), c.placement().spot(pantallaUna().visible));
}

TEST_F(PanelController_, CambiosDePantalla) {
    const PantallaEscritorio segunda{QStringLiteral("pantalla-2"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1050}};
    OrbPlacement{OrbPlacement::Edge::right, 0.5, QStringLiteral("pantalla-2")}.guardar(*preferencias);
    escritorio->lista = {pantallaUna(), segunda};
    PanelController& c = crear();
    c.show();
    EXPECT_EQ(ventana->marco().origen(), c.placement().spot(segunda.visible));
    // The second display goes: the orb springs to the main one; the stored identity stays.
    escritorio->lista = {pantallaUna()};
    escritorio->alCambiarPantallas();
    fotogramas->correr();
    EXPECT_EQ(ventana->marco().origen(), c.placement().spot(pantallaUna().visible));
    EXPECT_EQ(c.placement().screenID, QStringLiteral("pantalla-2"));
    // It comes back: the orb returns to it.
    escritorio->lista = {pantallaUna(), segunda};
    escritorio->alCambiarPantallas();
    fotogramas->correr();
    EXPECT_EQ(ventana->marco().origen(), c.placement().spot(segunda.visible));
    // A panel beside the orb on a display that goes is fitted again onto the remaining one.
    c.expand();
    escritorio->lista = {pantallaUna()};
    escritorio->alCambiarPantallas();
    EXPECT_EQ(ventana->marco(), (Rect{1440 - 484, 171, 484, 704}));
}

TEST_F(PanelController_, CambioDePantallaCierraElPanelColgado) {
    PanelController& c = crear();
    conBandeja(c);
    c.toggleFromMenuBar();
    escritorio->alCambiarPantallas();
    EXPECT_FALSE(c.state().isOpen());
    animaciones->acabarTodas();
    EXPECT_EQ(c.state().mode(), Mode::collapsed);
}

}  // namespace
