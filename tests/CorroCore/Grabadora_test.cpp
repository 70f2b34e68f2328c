#include "CorroCore/servicios/Grabadora.h"

#include "tests/CorroCore/Impresion.h"
#include "tests/fixtures/Esperar.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;

namespace {

// A recorder that provides only what it must: every default member comes from the interface.
class GrabadoraMinima : public Grabadora {
public:
    EstadoGrabadora estado() const override { return estado_; }
    NivelesPistas niveles() const override { return NivelesPistas::silencio(); }
    QCoro::Task<void> empezar(QUuid reunion) override {
        empezadas.append(reunion);
        if (fallo) throw *fallo;
        estado_ = EstadoGrabadora::Grabando{QDateTime::currentDateTimeUtc()};
        co_return;
    }
    QCoro::Task<QList<Trozo>> parar() override { co_return QList<Trozo>{}; }
    QCoro::Task<ResultadoPrueba> probar(double) override { co_return ResultadoPrueba{}; }
    QList<Trozo> rescatables() override { return {}; }
    void marcarSubido(const Trozo&) override {}
    QList<QUuid> interrumpidas() override { return {}; }

    QList<QUuid> empezadas;
    std::optional<FalloCaptura> fallo;

private:
    EstadoGrabadora estado_;
};

}  // namespace

TEST(Grabadora, ReanudarSinImplementacionPropiaEmpiezaIgual) {
    const QUuid reunion = QUuid::createUuid();
    for (const qint64 indice : {qint64(0), qint64(7)}) {
        SCOPED_TRACE(indice);
        GrabadoraMinima g;
        pruebas::esperar(g.empezarDesde(reunion, indice));
        EXPECT_EQ(g.empezadas, QList<QUuid>{reunion});
        EXPECT_TRUE(g.estado().es<EstadoGrabadora::Grabando>());
    }
}

TEST(Grabadora, ElFalloDeEmpezarLlegaIntacto) {
    GrabadoraMinima g;
    g.fallo = FalloCaptura::SinPermiso{Permiso::microfono};
    try {
        pruebas::esperar(g.empezarDesde(QUuid::createUuid(), 7));
        ADD_FAILURE() << "empezó";
    } catch (const FalloCaptura& f) {
        EXPECT_EQ(f, *g.fallo);
    }
}

TEST(Grabadora, LosMiembrosPorDefectoNoHacenNada) {
    GrabadoraMinima g;
    QSignalSpy cambios(&g, &Grabadora::pistasCaidasCambiadas);
    QSignalSpy micro(&g, &Grabadora::cambiosDeMicroCambiado);
    g.salidaVoluntaria();
    g.otrosCallados();
    g.olvidarCorte(QUuid::createUuid());
    EXPECT_TRUE(g.pistasCaidas().isEmpty());
    EXPECT_EQ(g.cambiosDeMicro(), 0);
    EXPECT_EQ(cambios.count(), 0);
    EXPECT_EQ(micro.count(), 0);
    EXPECT_TRUE(g.estado().es<EstadoGrabadora::Parada>());
    // The observable state is readable through the property system, as views read it.
    EXPECT_EQ(g.property("cambiosDeMicro").toLongLong(), 0);
    EXPECT_TRUE(g.property("pistasCaidas").value<QSet<Pista>>().isEmpty());
    EXPECT_TRUE(g.property("estado").value<EstadoGrabadora>().es<EstadoGrabadora::Parada>());

    Trozo recibido;
    g.alTrozoListo = [&](const Trozo& t) { recibido = t; };
    g.alTrozoListo(Trozo{QUuid::createUuid(), Pista::sistema, 2, {}, 60, false});
    EXPECT_EQ(recibido.indice, 2);
}
