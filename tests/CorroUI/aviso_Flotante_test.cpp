// The floating notice: where it shows, and when a newer notice replaces it.
#include "CorroUI/aviso/AvisoFlotante.h"
#include "tests/CorroUI/PanelDePrueba.h"
#include "tests/fixtures/Esperar.h"

#include <QElapsedTimer>

#include <gmock/gmock.h>

using namespace corro;

namespace {

struct VentanaAvisoPrueba final : AvisoFlotante::Ventana {
    void mostrar(const QString& t, AvisoFlotante::Tono) override {
        texto = t;
        visible = true;
    }
    Punto tamano() const override { return {double(texto.size()) * 10, 40}; }
    void colocar(Punto o) override { origen = o; }
    void ocultar() override { visible = false; }
    QString texto;
    Punto origen{-1, -1};
    bool visible = false;
};

TEST(AvisoFlotante, SitioBajoLaBarraDeLaPantallaDelPuntero) {
    pruebas::EscritorioPrueba e;
    e.lista = {{QStringLiteral("A"), {0, 0, 1440, 900}, {0, 0, 1440, 875}},
               {QStringLiteral("B"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1050}}};
    struct Caso {
        const char* que;
        Punto raton;
        Punto esperado;
    } casos[] = {
        {"en la primera", {100, 100}, {720 - 100, 875 - 40 - 24}},
        {"en la segunda", {2000, 100}, {2400 - 100, 1050 - 40 - 24}},
        {"fuera de todas: la principal", {-100, -100}, {720 - 100, 875 - 40 - 24}},
    };
    for (const auto& c : casos) {
        e.puntero = c.raton;
        EXPECT_EQ(AvisoFlotante::sitio(e, {200, 40}), c.esperado) << c.que;
    }
    e.lista.clear();
    EXPECT_FALSE(AvisoFlotante::sitio(e, {200, 40}));
}

TEST(AvisoFlotante, ElSegundoReemplazaAlPrimeroYSeOcultaTrasEl) {
    auto v = std::make_unique<VentanaAvisoPrueba>();
    auto e = std::make_unique<pruebas::EscritorioPrueba>();
    e->lista = {pruebas::BancoPanel::pantallaUna()};
    VentanaAvisoPrueba& ventana = *v;
    AvisoFlotante aviso(std::move(v), std::move(e));
    QElapsedTimer reloj;
    reloj.start();
    aviso.mostrar(QStringLiteral("Captura 1 añadida"), AvisoFlotante::Tono::ok, 0.3);
    ASSERT_TRUE(pruebas::esperarQue([&] { return reloj.elapsed() >= 200; }));
    QElapsedTimer desdeElSegundo;
    desdeElSegundo.start();
    aviso.mostrar(QStringLiteral("No estás grabando"), AvisoFlotante::Tono::fallo, 0.3);
    EXPECT_EQ(ventana.texto, QStringLiteral("No estás grabando"));
    EXPECT_DOUBLE_EQ(ventana.origen.x, 720 - ventana.tamano().x / 2);
    // The first notice's wait is over, but the second one stays its full time.
    ASSERT_TRUE(pruebas::esperarQue([&] { return reloj.elapsed() >= 400; }));
    EXPECT_TRUE(ventana.visible);
    EXPECT_FALSE(aviso.ok());
    EXPECT_TRUE(pruebas::esperarQue([&] { return !ventana.visible; }));
    EXPECT_GE(desdeElSegundo.elapsed(), 299);
}

}  // namespace
