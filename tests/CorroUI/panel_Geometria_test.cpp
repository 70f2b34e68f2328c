// Where the orb rests and where the panel opens: the placement record and its stored forms, the
// panel's frames, the throw of a released orb and the spring that carries it.
#include "CorroUI/panel/AdaptadoresQt.h"
#include "CorroUI/panel/GeometriaPanel.h"
#include "CorroUI/panel/MuestrasArrastre.h"
#include "CorroUI/panel/WindowSpring.h"
#include "tests/CorroUI/PanelDePrueba.h"

#include <QJsonDocument>

#include <gmock/gmock.h>

using namespace corro;
using namespace corro::geometria;
using Edge = OrbPlacement::Edge;

namespace {

const Rect kVisible{0, 0, 1440, 875};

TEST(OrbPlacement, SitioDelOrbe) {
    struct Caso {
        OrbPlacement placement;
        Rect visible;
        Punto esperado;
    } casos[] = {
        {{}, kVisible, {1354, 10 + 0.62 * 779}},
        {{Edge::left, 3, {}}, kVisible, {10, 875 - 10 - 76}},
        {{Edge::left, -1, {}}, {100, 50, 800, 600}, {110, 60}},
        // A visible frame lower than the orb keeps the orb at its bottom margin.
        {{Edge::right, 1, {}}, {0, 0, 300, 50}, {214, 10}},
    };
    for (const auto& c : casos) {
        const Punto p = c.placement.spot(c.visible);
        EXPECT_DOUBLE_EQ(p.x, c.esperado.x);
        EXPECT_DOUBLE_EQ(p.y, c.esperado.y);
    }
}

TEST(OrbPlacement, PuntoDeAnclaje) {
    struct Caso {
        Punto p;
        Rect q;
        Punto esperado;
    } casos[] = {
        {{50, 50}, {0, 0, 100, 200}, {0.5, 0.75}},
        {{-10, 500}, {0, 0, 100, 200}, {0, 0}},
        {{200, -5}, {0, 0, 100, 200}, {1, 1}},
        {{std::nan(""), 100}, {0, 0, 100, 200}, {0, 0.5}},
        {{5, 5}, {0, 0, 0, 200}, {0.5, 0.5}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(OrbPlacement::anchor(c.p, c.q), c.esperado) << c.p.x << "," << c.p.y;
    }
}

TEST(OrbPlacement, FormasGuardadas) {
    struct Caso {
        const char* json;
        std::optional<OrbPlacement> esperado;
    } casos[] = {
        {R"({"edge":"left","verticalFraction":3})", OrbPlacement{Edge::left, 3, {}}},
        {R"({"edge":"right","verticalFraction":0.2,"screenID":"ABC","otra":1})", OrbPlacement{Edge::right, 0.2, "ABC"}},
        {R"({"edge":"right","verticalFraction":0.2,"screenID":null})", OrbPlacement{Edge::right, 0.2, {}}},
        {R"({"edge":"top","verticalFraction":0.5})", std::nullopt},
        {R"({"edge":"Left","verticalFraction":0.5})", std::nullopt},
        {R"({"verticalFraction":0.5})", std::nullopt},
        {R"({"edge":"left","verticalFraction":"0.5"})", std::nullopt},
        {R"({"edge":"left","verticalFraction":0.5,"screenID":7})", std::nullopt},
        {R"([1,2])", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.json);
        const QJsonDocument doc = QJsonDocument::fromJson(c.json);
        const QJsonValue valor = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        EXPECT_EQ(OrbPlacement::deJson(valor), c.esperado);
    }
}

TEST(OrbPlacement, SeGuardaYSeLee) {
    pruebas::HogarTemporal hogar;
    plataforma::Preferencias preferencias(plataforma::CarpetasXdg::preferencias());
    EXPECT_EQ(OrbPlacement::cargar(preferencias), OrbPlacement{});
    // The default once saved has no display identity.
    OrbPlacement{}.guardar(preferencias);
    EXPECT_FALSE(preferencias.objeto(QLatin1String(OrbPlacement::clave))->contains(QStringLiteral("screenID")));
    const OrbPlacement p{Edge::left, 0.25, QStringLiteral("DELL-U2720Q-XYZ")};
    p.guardar(preferencias);
    ASSERT_TRUE(preferencias.sincronizar());
    EXPECT_EQ(OrbPlacement::cargar(plataforma::Preferencias(plataforma::CarpetasXdg::preferencias())), p);
    preferencias.poner(QLatin1String(OrbPlacement::clave), QStringLiteral("no es un objeto"));
    EXPECT_EQ(OrbPlacement::cargar(preferencias), OrbPlacement{});
}

TEST(GeometriaPanel, JuntoALaBandeja) {
    const Rect pantalla{0, 0, 1440, 900};
    struct Caso {
        const char* que;
        Rect item;
        Rect pantalla;
        Rect visible;
        Rect esperado;
    } casos[] = {
        {"bajo una barra arriba", {1400, 875, 24, 25}, pantalla, kVisible, {982, 197, 484, 704}},
        // Near the left edge the drawn panel keeps its 6 points.
        {"junto al borde izquierdo", {0, 875, 24, 25}, pantalla, kVisible, {-26, 197, 484, 704}},
        // A visible frame narrower than the panel: the left limit wins.
        {"marco estrecho", {200, 575, 24, 25}, {0, 0, 400, 600}, {0, 0, 400, 575}, {-26, -103, 484, 704}},
        // Halves go away from zero.
        {"medios puntos", {1000.5, 875, 24, 25}, pantalla, kVisible, {771, 197, 484, 704}},
        // No window manager gave a work area: the panel still hangs below the icon, not over it.
        {"sin área de trabajo", {1400, 877, 22, 22}, pantalla, pantalla, {982, 199, 484, 704}},
        // A tray at the bottom: the panel stands on its top edge.
        {"sobre una barra abajo", {1400, 0, 24, 24}, pantalla, {0, 24, 1440, 876}, {982, -2, 484, 704}},
        {"abajo sin área de trabajo", {1400, 1, 22, 22}, pantalla, pantalla, {982, -3, 484, 704}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const BordeBarra borde = bordeBarra(c.item, c.pantalla, c.visible);
        const Rect marco = deLaBarra(c.item, borde, c.visible);
        EXPECT_EQ(marco, c.esperado);
        // The drawn panel, inside the shadow margin, never meets the icon.
        const Rect dibujado{marco.x + 32, marco.y + 32, marco.ancho - 64, marco.alto - 64};
        EXPECT_FALSE(dibujado.corta(c.item));
    }
    const Rect marco = deLaBarra({1400, 875, 24, 25}, bordeBarra({1400, 875, 24, 25}, pantalla, kVisible), kVisible);
    const Punto a = OrbPlacement::anchor({1412, 875}, marco);
    EXPECT_NEAR(a.x, 0.888, 0.001);
    EXPECT_NEAR(a.y, 0.037, 0.001);
}

TEST(GeometriaPanel, JuntoAlOrbe) {
    const Rect visible{0, 0, 1440, 900};
    struct Caso {
        double centroOrbe;
        Edge edge;
        Rect esperado;
    } casos[] = {
        {450, Edge::right, {956, 98, 484, 704}},
        {10, Edge::right, {956, 0, 484, 704}},
        {880, Edge::left, {0, 196, 484, 704}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(junto({1354, c.centroOrbe - 38, 76, 76}, visible, c.edge), c.esperado) << c.centroOrbe;
    }
    // A display smaller than the panel gives all of its visible frame.
    EXPECT_EQ(junto({10, 10, 76, 76}, {0, 0, 400, 500}, Edge::left), (Rect{0, 0, 400, 500}));
}

TEST(GeometriaPanel, ElOrbeOcupaElSitioDelPanelMovido) {
    const OrbPlacement p = donde({100, 300, 484, 704}, kVisible, QStringLiteral("P"));
    EXPECT_EQ(p.edge, Edge::left);
    EXPECT_DOUBLE_EQ(p.verticalFraction, (652 - 38 - 10) / 779.0);
    EXPECT_EQ(p.screenID, QStringLiteral("P"));
    EXPECT_EQ(donde({1000, 900, 484, 704}, kVisible, {}).verticalFraction, 1);
}

TEST(GeometriaPanel, Lanzamiento) {
    struct Caso {
        const char* que;
        Rect orbe;
        Punto velocidad;
        Edge edge;
        double fraccion;
    } casos[] = {
        // Centre 680 is left of the middle (720); +2000 pt/s adds 360.
        {"derecha lanzado", {642, 400, 76, 76}, {2000, 0}, Edge::right, (438 - 48) / 779.0},
        {"izquierda quieto", {642, 400, 76, 76}, {0, 0}, Edge::left, (438 - 48) / 779.0},
        // Upwards at 1000 pt/s the height target rises by 90 points.
        {"hacia arriba", {642, 400, 76, 76}, {0, 1000}, Edge::left, (528 - 48) / 779.0},
        {"fuera por abajo", {642, -300, 76, 76}, {0, -5000}, Edge::left, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const Lanzamiento l = lanzar(c.orbe, c.velocidad, kVisible, QStringLiteral("P"));
        EXPECT_EQ(l.placement.edge, c.edge);
        EXPECT_DOUBLE_EQ(l.placement.verticalFraction, c.fraccion);
        EXPECT_EQ(l.destino, l.placement.spot(kVisible));
    }
}

TEST(MuestrasArrastre, VelocidadDelLanzamiento) {
    struct Caso {
        const char* que;
        std::vector<std::pair<double, Punto>> muestras;
        double soltar;
        Punto esperado;
    } casos[] = {
        {"ninguna", {}, 1, {0, 0}},
        {"una sola", {{1, {5, 5}}}, 1, {0, 0}},
        {"recta", {{1.00, {0, 0}}, {1.05, {50, 10}}, {1.10, {100, 20}}}, 1.10, {1000, 200}},
        // Only the last 0.1 s counts: the slow start is forgotten.
        {"sin el arranque", {{0.5, {0, 0}}, {1.0, {10, 0}}, {1.0625, {110, 0}}}, 1.0625, {1600, 0}},
        // The pointer rested 0.3 s before the release: not thrown.
        {"reposo antes de soltar", {{1.00, {0, 0}}, {1.05, {50, 0}}}, 1.35, {0, 0}},
        {"mismo instante", {{1, {0, 0}}, {1, {9, 9}}}, 1, {0, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        MuestrasArrastre m;
        for (const auto& [t, p] : c.muestras) m.anadir(t, p);
        const Punto v = m.velocidad(c.soltar);
        EXPECT_NEAR(v.x, c.esperado.x, 1e-6);
        EXPECT_NEAR(v.y, c.esperado.y, 1e-6);
    }
}

TEST(WindowSpring, LlegaSeDetieneYRedondea) {
    pruebas::FotogramasPrueba fotogramas;
    pruebas::VentanaPrueba ventana;
    ventana.marco_ = {500, 500, 76, 76};
    WindowSpring muelle(fotogramas);
    muelle.animate(ventana, {1354, 493.5}, {3000, 0});
    const int fotos = fotogramas.correr();
    EXPECT_FALSE(muelle.enMarcha());
    EXPECT_GT(fotos, 10);
    EXPECT_LT(fotos, 120);
    EXPECT_EQ(ventana.marco_.origen(), (Punto{1354, 493.5}));
    // Every frame before the last one lands on whole points.
    for (std::size_t i = 0; i + 1 < ventana.origenes.size(); ++i) {
        EXPECT_EQ(ventana.origenes[i].x, std::round(ventana.origenes[i].x));
        EXPECT_EQ(ventana.origenes[i].y, std::round(ventana.origenes[i].y));
    }
}

TEST(WindowSpring, UnaPausaLargaNoLoDispara) {
    pruebas::FotogramasPrueba fotogramas;
    pruebas::VentanaPrueba ventana;
    ventana.marco_ = {0, 0, 76, 76};
    WindowSpring muelle(fotogramas);
    muelle.animate(ventana, {100, 0}, {});
    fotogramas.porFotograma(1.0);
    fotogramas.porFotograma(60.0);  // a minute asleep
    EXPECT_LT(ventana.marco_.x, 101);
    EXPECT_GE(ventana.marco_.x, 0);
}

TEST(WindowSpring, UnSegundoLanzamientoUsaElMismoEnlace) {
    pruebas::FotogramasPrueba fotogramas;
    pruebas::VentanaPrueba ventana;
    WindowSpring muelle(fotogramas);
    muelle.animate(ventana, {100, 0}, {});
    fotogramas.correr(3);
    muelle.animate(ventana, {0, 300}, {});
    EXPECT_EQ(fotogramas.arranques, 1);
    fotogramas.correr();
    EXPECT_EQ(ventana.marco_.origen(), (Punto{0, 300}));
}

TEST(GeometriaPanel, PantallaDeUnaVentana) {
    const QList<PantallaEscritorio> dos{{QStringLiteral("A"), {0, 0, 1000, 800}, {0, 0, 1000, 780}},
                                   {QStringLiteral("B"), {1000, 0, 1000, 800}, {1000, 0, 1000, 780}}};
    EXPECT_EQ(pantallaDe(dos, {950, 10, 100, 10})->id, QStringLiteral("A"));
    EXPECT_EQ(pantallaDe(dos, {960, 10, 100, 10})->id, QStringLiteral("B"));
    EXPECT_FALSE(pantallaDe(dos, {-500, 10, 100, 10}));
    EXPECT_EQ(pantallaConId(dos, QStringLiteral("B"))->id, QStringLiteral("B"));
    EXPECT_FALSE(pantallaConId(dos, QStringLiteral("b")));
    EXPECT_FALSE(pantallaConId(dos, std::nullopt));
    EXPECT_EQ(pantallaConPunto(dos, {1000, 5})->id, QStringLiteral("B"));
}

}  // namespace

namespace {

TEST(GeometriaPanel, IdentidadDeUnaPantalla) {
    struct Caso {
        const char* fabricante;
        const char* modelo;
        const char* serie;
        const char* nombre;
        const char* esperado;
    } casos[] = {
        // The same monitor is known again on another connector.
        {"DEL", "U2720Q", "ABC123", "DP-1", "DEL-U2720Q-ABC123"},
        {"DEL", "U2720Q", "ABC123", "HDMI-2", "DEL-U2720Q-ABC123"},
        // Without a serial number two equal monitors would be one: the connector tells them apart.
        {"DEL", "U2720Q", "", "DP-2", "DP-2"},
        {"", "", " ", "screen", "screen"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(corro::identidadPantalla(QString::fromLatin1(c.fabricante), QString::fromLatin1(c.modelo),
                                           QString::fromLatin1(c.serie), QString::fromLatin1(c.nombre)),
                  QString::fromLatin1(c.esperado));
    }
    // Up and down are mirrored about the main display's bottom edge, and back.
    const Rect r{10, 20, 76, 76};
    EXPECT_EQ(voltear(voltear(r, 800), 800), r);
    EXPECT_EQ(voltear(r, 800), (Rect{10, 704, 76, 76}));
}

}  // namespace
