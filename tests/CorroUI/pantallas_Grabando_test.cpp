// The recording screen's rules over the application model: the warning line, the screenshot
// row, the clock and the level history.
#include "CorroUI/pantallas/AvisoGrabacion.h"
#include "CorroUI/pantallas/GrabandoModelo.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QSignalSpy>

using namespace corro;

namespace {

using Tono = AvisoGrabacion::Tono;

TEST(AvisoGrabacion, ElMasUrgenteGana) {
    const QString fin = QStringLiteral("¿Has terminado? La videollamada ya no usa el micro.");
    const QString faceTime = loc("Es una llamada de FaceTime: macOS no deja grabar a los demás, solo tu voz. Para grabar a todos, usa Teams, Meet, Zoom o WhatsApp.");
    const QString callados = loc("No oigo a los demás. Si te están hablando, lo que dicen no se está grabando.");
    struct Caso {
        const char* nombre;
        AvisoGrabacion::Estado estado;
        QString texto;
        QString simbolo;
        Tono tono;
        bool cambiante;
    };
    const Caso casos[] = {
        {"nada", {}, loc("Avisa a los demás de que estás grabando."), {}, Tono::secundario, false},
        {"la pregunta de fin antes que una pista caída",
         {fin, {Pista::mic}, false, Pista::mic, true},
         fin,
         QStringLiteral("aviso"),
         Tono::cuidado,
         true},
        {"pista caída antes que FaceTime",
         {std::nullopt, {Pista::sistema}, true, Pista::sistema, true},
         *AppModel::textoPistasCaidas({Pista::sistema}),
         QStringLiteral("recargar"),
         Tono::cuidado,
         true},
        {"FaceTime con los demás mudos",
         {std::nullopt, {}, true, Pista::sistema, false},
         faceTime,
         QStringLiteral("altavoz"),
         Tono::cuidado,
         false},
        {"FaceTime con los demás callados", {std::nullopt, {}, true, std::nullopt, true}, faceTime,
         QStringLiteral("altavoz"), Tono::cuidado, false},
        {"FaceTime con solo el micro mudo: el micro",
         {std::nullopt, {}, true, Pista::mic, false},
         AppModel::texto(MotivoFallo::PistaMuda{Pista::mic}),
         QStringLiteral("aviso"),
         Tono::cuidado,
         false},
        {"pista muda antes que callados",
         {std::nullopt, {}, false, Pista::sistema, true},
         AppModel::texto(MotivoFallo::PistaMuda{Pista::sistema}),
         QStringLiteral("aviso"),
         Tono::cuidado,
         false},
        {"callados", {std::nullopt, {}, false, std::nullopt, true}, callados, QStringLiteral("altavoz"),
         Tono::cuidado, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(AvisoGrabacion::elegir(c.estado), (AvisoGrabacion{c.texto, c.simbolo, c.tono, c.cambiante}));
    }
}

class Grabando : public pruebas::ConModelo {
protected:
    std::shared_ptr<pruebas::CapturasAjustables> capturas = std::make_shared<pruebas::CapturasAjustables>();

    std::unique_ptr<GrabandoModelo> pantalla(AppModel& m) {
        return std::make_unique<GrabandoModelo>(&m, std::shared_ptr<Reloj>(&reloj, [](Reloj*) {}));
    }
};

TEST_F(Grabando, FilaDeCapturasSegunLoQueHay) {
    struct Caso {
        const char* nombre;
        bool manual;
        bool servicio;
        bool conCapturas;
        bool disponibles;
        bool pausadas;
        int hechas;
        // fila, contador, botón manual, pausa, sin permiso, contador en pausa
        std::array<bool, 6> esperado;
        const char* texto;
    };
    const Caso casos[] = {
        {"sin manual ni automáticas", false, true, false, true, false, 0, {false, false, false, false, false, false},
         "0 capturas"},
        {"solo manual, ninguna hecha", true, false, false, true, false, 0, {true, false, true, false, false, false},
         "0 capturas"},
        {"solo manual, una hecha", true, false, false, true, false, 1, {true, true, true, false, false, false},
         "1 captura"},
        {"automáticas disponibles, ninguna", false, true, true, true, false, 0, {true, true, false, true, false, false},
         "0 capturas"},
        {"automáticas en pausa", false, true, true, true, true, 3, {true, true, false, true, false, true},
         "3 capturas"},
        {"automáticas sin permiso", false, true, true, false, false, 0, {true, false, false, false, true, false},
         "0 capturas"},
        {"automáticas sin permiso con una hecha a mano", true, true, true, false, false, 1,
         {true, true, true, false, true, false}, "1 captura"},
        {"automáticas encendidas pero sin servicio", false, false, true, true, false, 0,
         {false, false, false, false, false, false}, "0 capturas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dependencias d = dependencias();
        if (c.servicio) d.capturas = capturas;
        int manuales = 0;
        if (c.manual) {
            d.capturaManual = [&manuales]() -> QCoro::Task<ResultadoCapturaManual> {
                co_return ResultadoCapturaManual::Hecha{++manuales};
            };
        }
        capturas->disponibles_ = c.disponibles;
        capturas->pausadas_ = c.pausadas;
        capturas->hechas_ = c.servicio && !c.manual ? c.hechas : 0;
        auto m = crear(d);
        m->setConCapturas(c.conCapturas);
        if (c.manual && c.hechas > 0) {
            pruebas::esperar(m->grabar());
            for (int i = 0; i < c.hechas; ++i) pruebas::esperar(m->capturarPantalla());
        }
        const auto g = pantalla(*m);
        EXPECT_EQ((std::array<bool, 6>{g->conFilaCapturas(), g->conContador(), g->conCapturaManual(), g->conPausa(),
                                       g->sinPermisoPantalla(), g->capturasPausadas()}),
                  c.esperado);
        EXPECT_EQ(g->textoContador(), locf(c.texto[0] == '1' ? "1 captura" : "%lld capturas", {qint64(c.hechas)}));
    }
}

TEST_F(Grabando, PausarCambiaElBotonYElContador) {
    Dependencias d = dependencias();
    d.capturas = capturas;
    auto m = crear(d);
    m->setConCapturas(true);
    const auto g = pantalla(*m);
    QSignalSpy cambios(g.get(), &GrabandoModelo::capturasChanged);
    EXPECT_FALSE(g->capturasPausadas());
    g->pausarCapturas();
    EXPECT_TRUE(capturas->pausadas());
    EXPECT_TRUE(g->capturasPausadas());
    EXPECT_FALSE(cambios.isEmpty());
    g->pausarCapturas();
    EXPECT_FALSE(capturas->pausadas());
}

TEST_F(Grabando, ElRelojCuentaDesdeElCorteYSoloGrabando) {
    auto m = crear(dependencias());
    m->segundosAntesDelCorte = 600;
    const auto g = pantalla(*m);
    g->setActivo(true);
    // Starting: the clock stays at zero and the rows flat.
    grabadora->ponerEstado(EstadoGrabadora::Preparando{});
    grabadora->ponerNiveles(0.5, 0.5);
    EXPECT_EQ(g->reloj(), QStringLiteral("00:00"));
    EXPECT_EQ(g->nivelOrbe(), 0);

    grabadora->ponerEstado(EstadoGrabadora::Grabando{reloj.ahora()});
    EXPECT_EQ(g->reloj(), QStringLiteral("10:00"));
    reloj.avanzar(std::chrono::seconds(75));
    g->actualizarReloj();
    EXPECT_EQ(g->reloj(), QStringLiteral("11:15"));
    reloj.avanzar(std::chrono::minutes(49));
    g->actualizarReloj();
    EXPECT_EQ(g->reloj(), QStringLiteral("1:00:15"));
}

TEST_F(Grabando, ElHistorialSeDesplazaYDiceSiSeOyeALasDos) {
    auto m = crear(dependencias());
    const auto g = pantalla(*m);
    EXPECT_EQ(g->historial(), HistorialNiveles{});
    grabadora->ponerNiveles(0.2, 0.003);
    g->muestrear();
    EXPECT_EQ(g->seOyeAmbas(), loc("Todavía no"));
    grabadora->ponerNiveles(0.2, 0.0031);
    g->muestrear();
    EXPECT_EQ(g->seOyeAmbas(), loc("Sí"));
    ASSERT_EQ(g->historialMic().size(), HistorialNiveles::muestras);
    EXPECT_EQ(g->historialMic().mid(38), (QList<double>{0.2, 0.2}));
    EXPECT_EQ(g->historialSistema().mid(37), (QList<double>{0, 0.003, 0.0031}));
    for (int i = 0; i < 45; ++i) g->muestrear();
    EXPECT_EQ(g->historialSistema(), QList<double>(HistorialNiveles::muestras, 0.0031));

    // A screen shown again starts flat.
    g->setActivo(true);
    EXPECT_EQ(g->historial(), HistorialNiveles{});
}

TEST_F(Grabando, MuestreaSoloEnPantallaYMasDespacioConMenosMovimiento) {
    auto m = crear(dependencias());
    const auto g = pantalla(*m);
    grabadora->ponerNiveles(1, 1);
    QSignalSpy muestras(g.get(), &GrabandoModelo::historialChanged);
    // Not shown: no samples.
    EXPECT_FALSE(muestras.wait(300));

    g->setActivo(true);
    EXPECT_EQ(g->intervaloMuestreo(), std::chrono::milliseconds(50));
    ASSERT_TRUE(pruebas::esperarQue([&] { return g->historialMic().last() == 1; }));
    g->setReducirMovimiento(true);
    EXPECT_EQ(g->intervaloMuestreo(), std::chrono::milliseconds(200));

    g->setActivo(false);
    muestras.clear();
    EXPECT_FALSE(muestras.wait(300));
}

TEST_F(Grabando, LaLineaDeAvisoSigueAlModelo) {
    auto m = crear(dependencias());
    const auto g = pantalla(*m);
    EXPECT_FALSE(g->avisoDeCuidado());
    grabadora->ponerCaidas({Pista::mic, Pista::sistema});
    Q_EMIT grabadora->pistasCaidasCambiadas();
    EXPECT_EQ(g->aviso(), *AppModel::textoPistasCaidas({Pista::mic, Pista::sistema}));
    EXPECT_TRUE(g->avisoDeCuidado());
    EXPECT_TRUE(g->avisoCambiante());
}

TEST_F(Grabando, TerminarMientrasParaNoHaceNada) {
    auto m = crear(dependencias());
    pruebas::esperar(m->grabar());
    const auto g = pantalla(*m);
    grabadora->atascadaAlParar = true;
    g->terminar();
    ASSERT_TRUE(pruebas::esperarQue([&] { return g->parando(); }));
    g->terminar();
    grabadora->atascadaAlParar = false;
    ASSERT_TRUE(pruebas::esperarQue([&] { return !g->parando(); }));
    EXPECT_EQ(nube->cerradas.size(), 1u);
}

}  // namespace
