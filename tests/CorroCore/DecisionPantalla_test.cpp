#include "CorroCore/pantalla/VigilanteDePantalla.h"

#include <gmock/gmock.h>

#include <functional>
#include <QDateTime>

using namespace corro;

namespace {

const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

FirmaPantalla lisa(std::uint8_t gris) {
    return FirmaPantalla{std::vector<std::uint8_t>(FirmaPantalla::celdas, gris)};
}

// `base` with its first `cuantas` cells moved up by `delta`.
FirmaPantalla conCambio(const FirmaPantalla& base, int cuantas, int delta) {
    FirmaPantalla otra = base;
    for (int i = 0; i < cuantas; ++i) otra.valores[static_cast<std::size_t>(i)] += static_cast<std::uint8_t>(delta);
    return otra;
}

TEST(FirmaPantalla, DistanciaCuentaLasCeldasQueSePasanDelUmbral) {
    const FirmaPantalla a = lisa(100);
    struct Caso {
        const char* nombre;
        FirmaPantalla b;
        double esperada;
    } casos[] = {
        {"iguales", lisa(100), 0.0},
        {"16 nunca cuenta", lisa(116), 0.0},
        {"17 cuenta", lisa(117), 1.0},
        {"hacia abajo también", lisa(83), 1.0},
        {"29 celdas", conCambio(a, 29, 17), 29.0 / 576.0},
        {"más corta", FirmaPantalla{std::vector<std::uint8_t>(575, 100)}, 1.0},
        {"más larga", FirmaPantalla{std::vector<std::uint8_t>(577, 100)}, 1.0},
        {"vacía", FirmaPantalla{}, 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_DOUBLE_EQ(a.distancia(c.b, 16), c.esperada);
        EXPECT_DOUBLE_EQ(c.b.distancia(a, 16), c.esperada);
    }
    EXPECT_DOUBLE_EQ(FirmaPantalla{}.distancia(FirmaPantalla{}, 16), 1.0);
    EXPECT_EQ(FirmaPantalla::celdas, 576);
}

TEST(VigilanteDePantalla, LaPrimeraMuestraEsperaYLaMismaQuietaSeGuarda) {
    VigilanteDePantalla v;
    const FirmaPantalla m = lisa(50);
    EXPECT_EQ(v.evaluar(m, t0), DecisionCaptura::esperar("primera muestra, sin referencia de movimiento"));
    const DecisionCaptura d = v.evaluar(m, t0.addSecs(2));
    EXPECT_TRUE(d.esCapturar());
    EXPECT_EQ(d.motivo(), "primera captura de la reunión");
    EXPECT_EQ(v.guardadas(), 0) << "evaluar never counts";
}

// One rule per row: a state is prepared, then one sample is judged.
struct CasoRegla {
    const char* nombre;
    std::function<void(VigilanteDePantalla&)> preparar;
    FirmaPantalla muestra;
    QDateTime ahora;
    bool captura;
    QString motivo;
};

TEST(VigilanteDePantalla, ReglasEnOrden) {
    const FirmaPantalla base = lisa(100);
    const FirmaPantalla otra = lisa(200);
    // Kept `base` at t0; previous sample `base` too.
    const auto guardadaBase = [&](VigilanteDePantalla& v) {
        v.evaluar(base, t0);
        v.confirmar(base, t0);
    };
    // As above, then `otra` seen once so that it is still on the next sample.
    const auto guardadaBaseYVistaOtra = [&](VigilanteDePantalla& v) {
        guardadaBase(v);
        v.evaluar(otra, t0.addSecs(30));
    };
    const CasoRegla casos[] = {
        {"en pausa gana al tope",
         [&](VigilanteDePantalla& v) {
             for (int i = 0; i < 12; ++i) v.confirmar(base, t0);
             v.pausar();
         },
         base, t0, false, "en pausa"},
        {"tope por defecto",
         [&](VigilanteDePantalla& v) {
             for (int i = 0; i < 12; ++i) v.confirmar(base, t0);
         },
         base, t0, false, "tope de 12 capturas alcanzado"},
        {"28 celdas es quieta", [&](VigilanteDePantalla& v) { v.evaluar(base, t0); }, conCambio(base, 28, 17), t0,
         true, "primera captura de la reunión"},
        {"29 celdas se mueve", [&](VigilanteDePantalla& v) { v.evaluar(base, t0); }, conCambio(base, 29, 17), t0,
         false, "la pantalla se está moviendo"},
        {"muchas celdas de 16 no mueven", [&](VigilanteDePantalla& v) { v.evaluar(base, t0); }, lisa(116), t0, true,
         "primera captura de la reunión"},
        {"otra longitud se mueve", [&](VigilanteDePantalla& v) { v.evaluar(base, t0); },
         FirmaPantalla{std::vector<std::uint8_t>(100, 100)}, t0, false, "la pantalla se está moviendo"},
        {"44,9 s es muy seguida", guardadaBaseYVistaOtra, otra, t0.addMSecs(44'900), false,
         "muy seguida de la anterior"},
        {"45 s ya vale", guardadaBaseYVistaOtra, otra, t0.addSecs(45), true, "la pantalla ha cambiado"},
        {"una fecha anterior espera", guardadaBaseYVistaOtra, otra, t0.addSecs(-10), false,
         "muy seguida de la anterior"},
        {"116 celdas es cambio",
         [&](VigilanteDePantalla& v) {
             guardadaBase(v);
             v.evaluar(conCambio(base, 116, 17), t0.addSecs(58));
         },
         conCambio(base, 116, 17), t0.addSecs(60), true, "la pantalla ha cambiado"},
        {"115 celdas es lo mismo",
         [&](VigilanteDePantalla& v) {
             guardadaBase(v);
             v.evaluar(conCambio(base, 115, 17), t0.addSecs(58));
         },
         conCambio(base, 115, 17), t0.addSecs(60), false, "sigue siendo lo mismo que ya se capturó"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        VigilanteDePantalla v;
        c.preparar(v);
        const DecisionCaptura d = v.evaluar(c.muestra, c.ahora);
        EXPECT_EQ(d.esCapturar(), c.captura);
        EXPECT_EQ(d.motivo(), c.motivo);
    }
}

TEST(VigilanteDePantalla, OtraLongitudFrenteALaGuardadaEsCambio) {
    VigilanteDePantalla v;
    v.evaluar(lisa(100), t0);
    v.confirmar(lisa(100), t0);
    const FirmaPantalla corta{std::vector<std::uint8_t>(10, 100)};
    v.evaluar(corta, t0.addSecs(50));
    EXPECT_EQ(v.evaluar(corta, t0.addSecs(52)), DecisionCaptura::capturar("la pantalla ha cambiado"));
}

TEST(VigilanteDePantalla, ElTopeEsParaSiempreEnEseEstado) {
    VigilanteDePantalla::Limites limites;
    limites.tope = 3;
    VigilanteDePantalla v(limites);
    v.evaluar(lisa(0), t0);
    for (int i = 0; i < 3; ++i) v.confirmar(lisa(100 * (i % 2)), t0.addSecs(60 * i));
    EXPECT_EQ(v.guardadas(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.evaluar(lisa(0), t0.addSecs(600 + 2 * i)), DecisionCaptura::esperar("tope de 3 capturas alcanzado"));
    }
    EXPECT_EQ(VigilanteDePantalla(limites).guardadas(), 0) << "only a new state counts again";
}

TEST(VigilanteDePantalla, LaPausaTambienDejaReferenciaYSoloTocaElIndicador) {
    VigilanteDePantalla v;
    v.pausar();
    EXPECT_TRUE(v.pausado());
    EXPECT_EQ(v.evaluar(lisa(10), t0).motivo(), "en pausa");
    v.reanudar();
    EXPECT_FALSE(v.pausado());
    // The paused sample is the motion reference: the same sample now is still and kept.
    EXPECT_EQ(v.evaluar(lisa(10), t0.addSecs(2)), DecisionCaptura::capturar("primera captura de la reunión"));
}

TEST(VigilanteDePantalla, SinConfirmarSePuedeAprobarOtraVez) {
    VigilanteDePantalla v;
    v.evaluar(lisa(10), t0);
    EXPECT_TRUE(v.evaluar(lisa(10), t0.addSecs(2)).esCapturar());
    EXPECT_TRUE(v.evaluar(lisa(10), t0.addSecs(4)).esCapturar()) << "a failed write leaves nothing recorded";
    EXPECT_EQ(v.guardadas(), 0);
    v.confirmar(lisa(10), t0.addSecs(4));
    EXPECT_EQ(v.guardadas(), 1);
    EXPECT_EQ(v.evaluar(lisa(10), t0.addSecs(6)).motivo(), "muy seguida de la anterior");
    EXPECT_EQ(v.evaluar(lisa(10), t0.addSecs(60)).motivo(), "sigue siendo lo mismo que ya se capturó");
}

}  // namespace
