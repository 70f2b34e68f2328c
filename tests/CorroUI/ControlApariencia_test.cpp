#include "CorroUI/apariencia/ControlApariencia.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "tests/fixtures/HogarTemporal.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;

namespace {

class RelojFijo final : public Reloj {
public:
    QDateTime momento;
    QDateTime ahora() const override { return momento; }
};

class ControlAparienciaTest : public ::testing::Test {
protected:
    const QTimeZone madrid{"Europe/Madrid"};
    pruebas::HogarTemporal hogar;
    std::shared_ptr<plataforma::Preferencias> preferencias =
        std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    std::shared_ptr<RelojFijo> reloj = std::make_shared<RelojFijo>();

    QDateTime a(int h, int m, int s = 0, int dia = 1) const { return QDateTime(QDate(2026, 6, dia), QTime(h, m, s), madrid); }
};

TEST_F(ControlAparienciaTest, EnAutomaticoAplicaYArmaElSiguienteCambioUnSegundoDespues) {
    ControlApariencia control(preferencias, reloj, madrid);
    struct Caso {
        QDateTime ahora;
        bool oscuro;
        QDateTime disparo;
    } casos[] = {
        {a(8, 59, 59), true, a(9, 0, 1)},
        {a(9, 0, 1), false, a(17, 0, 1)},
        {a(16, 59, 59), false, a(17, 0, 1)},
        {a(17, 0, 0), true, a(9, 0, 1, 2)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ahora.toString(Qt::ISODate).toStdString());
        control.aplicar(c.ahora);
        EXPECT_EQ(control.oscuro(), c.oscuro);
        EXPECT_EQ(control.proximoDisparo(), c.disparo);
    }
}

TEST_F(ControlAparienciaTest, ElegirGuardaAplicaYSoloAvisaSiCambia) {
    reloj->momento = a(12, 0);
    ControlApariencia control(preferencias, reloj, madrid);
    control.aplicar(reloj->momento);
    ASSERT_TRUE(control.proximoDisparo().isValid());
    QSignalSpy cambios(&control, &ControlApariencia::aparienciaChanged);

    control.elegir(PreferenciaApariencia::oscura);
    EXPECT_TRUE(control.oscuro());
    EXPECT_FALSE(control.proximoDisparo().isValid());
    EXPECT_EQ(preferencias->texto(QString::fromLatin1(ControlApariencia::clave)), QStringLiteral("dark"));

    preferencias->quitar(QString::fromLatin1(ControlApariencia::clave));
    control.elegir(PreferenciaApariencia::oscura);
    EXPECT_EQ(preferencias->texto(QString::fromLatin1(ControlApariencia::clave)), QStringLiteral("dark"));
    EXPECT_EQ(cambios.count(), 1);

    control.elegir(QStringLiteral("auto"));
    EXPECT_FALSE(control.oscuro());
    EXPECT_EQ(control.proximoDisparo(), a(17, 0, 1));
    EXPECT_EQ(cambios.count(), 2);
}

TEST_F(ControlAparienciaTest, LaEleccionGuardadaSeLeeAlEmpezarYUnTextoDesconocidoEsAutomatico) {
    preferencias->poner(QString::fromLatin1(ControlApariencia::clave), QStringLiteral("light"));
    EXPECT_EQ(ControlApariencia(preferencias, reloj, madrid).apariencia(), PreferenciaApariencia::clara);
    preferencias->poner(QString::fromLatin1(ControlApariencia::clave), QStringLiteral("sepia"));
    EXPECT_EQ(ControlApariencia(preferencias, reloj, madrid).apariencia(), PreferenciaApariencia::automatica);
    preferencias->poner(QString::fromLatin1(ControlApariencia::clave), true);
    EXPECT_EQ(ControlApariencia(preferencias, reloj, madrid).apariencia(), PreferenciaApariencia::automatica);
}

TEST_F(ControlAparienciaTest, ElTemporizadorVuelveAAplicarAlLlegarLaHora) {
    ControlApariencia control(preferencias, reloj, madrid);
    // One second before the switch: the precise timer fires about two seconds later.
    reloj->momento = QDateTime::currentDateTimeUtc();
    control.aplicar(reloj->momento);
    const QDateTime disparo = control.proximoDisparo();
    ASSERT_TRUE(disparo.isValid());
    reloj->momento = disparo;
    QSignalSpy modo(&control, &ControlApariencia::modoChanged);
    // Re-arm from a moment just before the switch so the real timer fires soon.
    control.aplicar(disparo.addSecs(-2));
    ASSERT_TRUE(modo.wait(5000) || control.proximoDisparo() != disparo);
    EXPECT_GT(control.proximoDisparo(), disparo);
}

}  // namespace
