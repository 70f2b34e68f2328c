// Quitting: when the model asks and with which texts, what it tells the recorder, and how long
// a recording's stop may hold the program up.
#include "CorroUI/modelo/ConfirmacionSalida.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

using namespace corro;
using namespace std::chrono_literals;

namespace {

using T = FaseReunion::Tipo;

const TextoSalida textoGrabando{
    loc("Estás grabando una reunión"),
    loc("Si sales ahora, deja de grabar. Lo grabado se queda en este ordenador y te lo ofrezco al volver a abrir Tertulio.")};
const TextoSalida textoProcesando{loc("Todavía estoy sacando el acta"),
                                  loc("Si sales ahora, la sigo sacando al volver a abrir Tertulio.")};
const QString cambiosPerdidos = loc(
    "Tus últimos cambios del acta no han llegado al servidor ni he podido guardarlos en este ordenador: si sales ahora, se pierden.");
const TextoSalida textoCambios{loc("Tienes cambios del acta sin guardar"), cambiosPerdidos};

// Answers the question as told and remembers what it was asked.
class ConfirmacionPrueba final : public ConfirmacionSalida {
public:
    QCoro::Task<bool> confirmar(TextoSalida texto) override {
        preguntas << texto;
        co_await QCoro::sleepFor(0ms);
        co_return salir;
    }
    bool salir = true;
    QList<TextoSalida> preguntas;
};

// A sleeper whose wait ends only when the test says the time has passed.
class DormidorRetenido final : public Dormidor {
public:
    QCoro::Task<void> dormir(std::chrono::milliseconds espera, Cancelacion cancelacion) override {
        esperas.push_back(espera);
        while (!pasado) co_await QCoro::sleepFor(1ms);
        cancelacion.comprobar();
    }
    bool pasado = false;
    std::vector<std::chrono::milliseconds> esperas;
};

class Salida : public pruebas::ConModelo {
protected:
    std::shared_ptr<ConfirmacionPrueba> confirmacion = std::make_shared<ConfirmacionPrueba>();
    std::shared_ptr<DormidorRetenido> retenido = std::make_shared<DormidorRetenido>();
    int terminados = 0;
    // The recorder's state when the program was asked to end.
    std::optional<EstadoGrabadora> alTerminar;

    std::unique_ptr<AppModel> crearModelo() {
        auto modelo = std::make_unique<AppModel>(dependencias(), preferencias, retenido,
                                                 std::shared_ptr<Reloj>(&reloj, [](Reloj*) {}));
        modelo->confirmacionSalida = confirmacion;
        modelo->terminarPrograma = [this] {
            ++terminados;
            alTerminar = grabadora->estado();
        };
        return modelo;
    }

    // Lets the event loop run a little, for whatever should not happen.
    static void unRato() { pruebas::esperarQue([] { return false; }, 30ms); }
};

TEST(TextoAlSalir, SegunLaGrabadoraYLaFase) {
    struct Caso {
        bool grabando;
        std::optional<T> fase;
        std::optional<TextoSalida> texto;
        // Changes to notes that neither the server nor the disk holds.
        bool cambios = false;
    } casos[] = {
        {false, std::nullopt, std::nullopt},
        {false, T::preparada, std::nullopt},
        {false, T::lista, std::nullopt},
        {false, T::fallida, std::nullopt},
        {false, T::grabando, textoGrabando},
        {false, T::subiendo, textoProcesando},
        {false, T::procesando, textoProcesando},
        // A recorder that records always gives the recording texts.
        {true, std::nullopt, textoGrabando},
        {true, T::procesando, textoGrabando},
        {true, T::fallida, textoGrabando},
        // Changes kept nowhere else are named, beside whatever else is asked.
        {false, std::nullopt, textoCambios, true},
        {false, T::lista, textoCambios, true},
        {false, T::procesando, TextoSalida{textoProcesando.titulo, textoProcesando.detalle + u' ' + cambiosPerdidos}, true},
        {true, T::grabando, TextoSalida{textoGrabando.titulo, textoGrabando.detalle + u' ' + cambiosPerdidos}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.grabando << ' ' << (c.fase ? int(*c.fase) : -1) << ' ' << c.cambios);
        EXPECT_EQ(AppModel::textoAlSalir(c.grabando, c.fase, c.cambios), c.texto);
    }
}

TEST_F(Salida, SinNadaQueInterrumpirSaleSinPreguntar) {
    struct Caso {
        const char* que;
        OptReunion enCurso;
    } casos[] = {
        {"sin reunión", std::nullopt},
        {"preparada", pruebas::reunionEn(FaseReunion::Preparada{})},
        {"lista", pruebas::reunionEn(FaseReunion::Lista{})},
        {"fallida", pruebas::reunionEn(FaseReunion::Fallida{MotivoFallo::SinRed{}})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        terminados = 0;
        confirmacion->preguntas.clear();
        auto modelo = crearModelo();
        modelo->setEnCurso(c.enCurso);
        pruebas::esperar(modelo->quit());
        EXPECT_TRUE(confirmacion->preguntas.isEmpty());
        EXPECT_TRUE(modelo->saliendo());
        EXPECT_EQ(terminados, 1);
        EXPECT_TRUE(retenido->esperas.empty());
    }
    EXPECT_EQ(grabadora->salidasVoluntarias, 4);
}

TEST_F(Salida, MientrasSeSacaElActaPreguntaYSaleSinEsperar) {
    for (T fase : {T::subiendo, T::procesando}) {
        SCOPED_TRACE(int(fase));
        terminados = 0;
        confirmacion->preguntas.clear();
        auto modelo = crearModelo();
        modelo->setEnCurso(pruebas::reunionEn(fase == T::subiendo ? FaseReunion(FaseReunion::Subiendo{})
                                                                  : FaseReunion(FaseReunion::Procesando{})));
        pruebas::esperar(modelo->quit());
        EXPECT_EQ(confirmacion->preguntas, QList<TextoSalida>{textoProcesando});
        EXPECT_EQ(terminados, 1);
    }
}

TEST_F(Salida, SeguirAquiNoCambiaNada) {
    auto modelo = crearModelo();
    pruebas::esperar(grabadora->empezar(QUuid::createUuid()));
    modelo->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    confirmacion->salir = false;
    pruebas::esperar(modelo->quit());
    unRato();
    EXPECT_EQ(confirmacion->preguntas, QList<TextoSalida>{textoGrabando});
    EXPECT_FALSE(modelo->saliendo());
    EXPECT_EQ(grabadora->salidasVoluntarias, 0);
    EXPECT_TRUE(grabadora->estado().es<EstadoGrabadora::Grabando>());
    EXPECT_EQ(terminados, 0);
}

TEST_F(Salida, UnaGrabacionSeParaAntesDeSalir) {
    auto modelo = crearModelo();
    pruebas::esperar(grabadora->empezar(QUuid::createUuid()));
    modelo->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    pruebas::esperar(modelo->quit());
    ASSERT_TRUE(pruebas::esperarQue([&] { return terminados > 0; }));
    EXPECT_EQ(terminados, 1);
    EXPECT_EQ(grabadora->salidasVoluntarias, 1);
    // The stop returned first: the recorder had closed its chunks when the program ended.
    EXPECT_EQ(alTerminar, EstadoGrabadora(EstadoGrabadora::Parada{}));
    EXPECT_EQ(retenido->esperas, std::vector<std::chrono::milliseconds>{5s});
    // The wait given to the stop ending later asks for nothing more.
    retenido->pasado = true;
    unRato();
    EXPECT_EQ(terminados, 1);
}

TEST_F(Salida, UnaParadaAtascadaSeCortaALosCincoSegundos) {
    auto modelo = crearModelo();
    pruebas::esperar(grabadora->empezar(QUuid::createUuid()));
    grabadora->atascadaAlParar = true;
    pruebas::esperar(modelo->quit());
    unRato();
    EXPECT_EQ(terminados, 0);
    EXPECT_EQ(retenido->esperas, std::vector<std::chrono::milliseconds>{5s});

    // A second request while it waits asks again, since the recorder still records, and then
    // does nothing more.
    pruebas::esperar(modelo->quit());
    EXPECT_EQ(confirmacion->preguntas, (QList<TextoSalida>{textoGrabando, textoGrabando}));
    EXPECT_EQ(grabadora->salidasVoluntarias, 1);
    EXPECT_EQ(retenido->esperas.size(), 1U);

    // Five seconds on.
    retenido->pasado = true;
    ASSERT_TRUE(pruebas::esperarQue([&] { return terminados > 0; }));
    EXPECT_EQ(terminados, 1);
    EXPECT_TRUE(alTerminar->es<EstadoGrabadora::Grabando>());
    grabadora->atascadaAlParar = false;
    ASSERT_TRUE(pruebas::esperarQue([&] { return grabadora->estado().es<EstadoGrabadora::Parada>(); }));
    unRato();
    EXPECT_EQ(terminados, 1);
}

TEST_F(Salida, UnaParadaQueFallaTambienSale) {
    auto modelo = crearModelo();
    pruebas::esperar(grabadora->empezar(QUuid::createUuid()));
    grabadora->falloAlParar = true;
    pruebas::esperar(modelo->quit());
    ASSERT_TRUE(pruebas::esperarQue([&] { return terminados > 0; }));
    EXPECT_EQ(terminados, 1);
    EXPECT_FALSE(retenido->pasado);
}

}  // namespace
