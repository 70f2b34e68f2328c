#include "CorroCore/apariencia/Apariencia.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

const QTimeZone madrid("Europe/Madrid");

QDateTime enMadrid(int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), madrid);
}

QDateTime utc(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

TEST(Apariencia, ElModoSigueLaEleccionYEnAutomaticoLaHoraLocal) {
    struct Caso {
        PreferenciaApariencia preferencia;
        QDateTime ahora;
        ModoApariencia esperado;
    } casos[] = {
        {PreferenciaApariencia::automatica, enMadrid(2026, 6, 1, 8, 59, 59), ModoApariencia::oscuro},
        {PreferenciaApariencia::automatica, enMadrid(2026, 6, 1, 9, 0), ModoApariencia::claro},
        {PreferenciaApariencia::automatica, enMadrid(2026, 6, 1, 16, 59, 59), ModoApariencia::claro},
        {PreferenciaApariencia::automatica, enMadrid(2026, 6, 1, 17, 0), ModoApariencia::oscuro},
        {PreferenciaApariencia::automatica, enMadrid(2026, 6, 1, 0, 0), ModoApariencia::oscuro},
        // The same moment read in UTC would be 15:00: the local hour decides.
        {PreferenciaApariencia::automatica, utc(2026, 6, 1, 15, 30), ModoApariencia::oscuro},
        {PreferenciaApariencia::clara, enMadrid(2026, 6, 1, 23, 0), ModoApariencia::claro},
        {PreferenciaApariencia::oscura, enMadrid(2026, 6, 1, 12, 0), ModoApariencia::oscuro},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ahora.toString(Qt::ISODate).toStdString() + " " + texto(c.preferencia).toStdString());
        EXPECT_EQ(Apariencia::modo(c.preferencia, c.ahora, madrid), c.esperado);
    }
}

TEST(Apariencia, ElProximoCambioEsEstrictamentePosterior) {
    struct Caso {
        QDateTime desde;
        QDateTime esperado;
    } casos[] = {
        {enMadrid(2026, 6, 1, 8, 59, 59), enMadrid(2026, 6, 1, 9, 0)},
        {enMadrid(2026, 6, 1, 9, 0), enMadrid(2026, 6, 1, 17, 0)},
        {enMadrid(2026, 6, 1, 16, 59, 59), enMadrid(2026, 6, 1, 17, 0)},
        {enMadrid(2026, 6, 1, 17, 0), enMadrid(2026, 6, 2, 9, 0)},
        {enMadrid(2026, 12, 31, 23, 0), enMadrid(2027, 1, 1, 9, 0)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Apariencia::proximoCambio(c.desde, madrid), c.esperado);
    }
}

TEST(Apariencia, UnaHoraSaltadaOAlRevesRepetidaPorElCambioDeHora) {
    // 29 March 2026: at 02:00 the clock jumps to 03:00. 25 October 2026: 02:00-03:00 happens twice.
    struct Caso {
        const char* que;
        QDateTime desde;
        QDateTime esperado;
    } casos[] = {
        {"saltada: cuando el reloj sigue", enMadrid(2026, 3, 29, 0, 0), utc(2026, 3, 29, 1, 0)},
        {"repetida: la primera", enMadrid(2026, 10, 25, 0, 0), utc(2026, 10, 25, 0, 0)},
        {"repetida, ya pasada la primera: al dia siguiente", utc(2026, 10, 25, 0, 30), utc(2026, 10, 26, 1, 0)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Apariencia::siguienteHora(c.desde, 2, madrid), c.esperado);
    }
}

TEST(Apariencia, PreferenciaYModoSeLeenSoloDeSusTextos) {
    EXPECT_EQ(desdeTexto<PreferenciaApariencia>(u"auto"), PreferenciaApariencia::automatica);
    EXPECT_EQ(desdeTexto<PreferenciaApariencia>(u"dark"), PreferenciaApariencia::oscura);
    EXPECT_EQ(desdeTexto<PreferenciaApariencia>(u"Dark"), std::nullopt);
    EXPECT_EQ(desdeTexto<PreferenciaApariencia>(u"automatica"), std::nullopt);
    EXPECT_EQ(texto(ModoApariencia::oscuro), QStringLiteral("oscuro"));
}

}  // namespace
