// The remembered meetings under "corro.reuniones" and the screenshots switch.
#include "CorroCore/json/FormasJson.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace corro;

namespace {

class Reuniones : public pruebas::ConModelo {
protected:
    static Reunion reunion(int minuto, QUuid id = QUuid::createUuid()) {
        Reunion r = pruebas::reunionEn(FaseReunion::Lista{}, id);
        r.inicio = QDateTime(QDate(2026, 3, 5), QTime(10, minuto), Qt::UTC);
        return r;
    }
    QJsonArray guardadas() const { return preferencias->lista(QLatin1String(AppModel::claveReuniones)).value_or(QJsonArray{}); }
};

TEST_F(Reuniones, GuardaTreintaSinTrozos) {
    auto m = crear(dependencias());
    m->recordarReunionesDeEsteOrdenador();
    QList<Reunion> lista;
    for (int i = 0; i < 31; ++i) {
        Reunion r = reunion(59 - i);
        r.apuntar({r.id(), Pista::mic, 0, QUrl::fromLocalFile(QStringLiteral("/tmp/x.aac")), 60, true});
        lista << r;
    }
    m->setReuniones(lista);
    const QJsonArray arr = guardadas();
    ASSERT_EQ(arr.size(), 30);
    EXPECT_EQ(desdeJson<Reunion>(arr[0]).id(), lista[0].id());
    for (const QJsonValue& v : arr) EXPECT_TRUE(v.toObject().value(QStringLiteral("trozos")).toArray().isEmpty());
    EXPECT_EQ(m->reuniones().size(), 31);

    auto otro = crear(dependencias());
    otro->recordarReunionesDeEsteOrdenador();
    EXPECT_EQ(otro->reuniones().size(), 30);
}

TEST_F(Reuniones, NadaSeGuardaAntesDeRecordar) {
    auto m = crear(dependencias());
    m->setReuniones({reunion(1)});
    EXPECT_TRUE(preferencias->valor(QLatin1String(AppModel::claveReuniones)).isUndefined());
}

TEST_F(Reuniones, LaMezclaPrefiereLoQueHayEnMemoriaYOrdenaPorInicio) {
    const QUuid comun = QUuid::createUuid();
    Reunion guardadaComun = reunion(30, comun);
    guardadaComun.titulo = QStringLiteral("copia guardada");
    const Reunion antigua = reunion(5);
    preferencias->poner(QLatin1String(AppModel::claveReuniones), QJsonArray{aJson(guardadaComun), aJson(antigua)});

    auto m = crear(dependencias());
    Reunion enMemoria = reunion(30, comun);
    enMemoria.titulo = QStringLiteral("en memoria");
    const Reunion nueva = reunion(40);
    m->setReuniones({enMemoria, nueva});
    m->recordarReunionesDeEsteOrdenador();
    ASSERT_EQ(m->reuniones().size(), 3);
    EXPECT_EQ(m->reuniones()[0].id(), nueva.id());
    EXPECT_EQ(m->reuniones()[1].titulo, QStringLiteral("en memoria"));
    EXPECT_EQ(m->reuniones()[2].id(), antigua.id());
    EXPECT_EQ(guardadas().size(), 3);
}

TEST_F(Reuniones, UnRegistroIlegibleSeDescartaSolo) {
    const Reunion buena = reunion(10);
    QJsonObject mala = aJson(reunion(20));
    mala.insert(QStringLiteral("fase"), QJsonObject{{QStringLiteral("desconocida"), QJsonObject{}}});
    const QJsonArray original{aJson(buena), mala};
    preferencias->poner(QLatin1String(AppModel::claveReuniones), original);

    auto m = crear(dependencias());
    m->recordarReunionesDeEsteOrdenador();
    ASSERT_EQ(m->reuniones().size(), 1);
    EXPECT_EQ(m->reuniones()[0].id(), buena.id());
    // What could not be read is kept aside, not lost under the new save.
    EXPECT_EQ(preferencias->valor(QLatin1String(AppModel::claveReunionesIlegibles)), QJsonValue(original));

    preferencias->poner(QLatin1String(AppModel::claveReuniones), QStringLiteral("no es una lista"));
    auto otro = crear(dependencias());
    otro->recordarReunionesDeEsteOrdenador();
    EXPECT_TRUE(otro->reuniones().isEmpty());
    EXPECT_EQ(preferencias->valor(QLatin1String(AppModel::claveReunionesIlegibles)), QJsonValue(QStringLiteral("no es una lista")));
}

TEST_F(Reuniones, AsignarLoMismoGuardaSinAvisar) {
    auto m = crear(dependencias());
    m->recordarReunionesDeEsteOrdenador();
    const QList<Reunion> lista{reunion(1)};
    m->setReuniones(lista);
    QSignalSpy cambios(m.get(), &AppModel::reunionesChanged);
    preferencias->quitar(QLatin1String(AppModel::claveReuniones));
    m->setReuniones(lista);
    EXPECT_EQ(cambios.count(), 0);
    EXPECT_EQ(guardadas().size(), 1);
}

TEST_F(Reuniones, ElInterruptorDeCapturasSeEscribeSiempre) {
    preferencias->poner(QLatin1String(AppModel::claveCapturas), true);
    auto m = crear(dependencias());
    EXPECT_TRUE(m->conCapturas());
    preferencias->quitar(QLatin1String(AppModel::claveCapturas));
    QSignalSpy cambios(m.get(), &AppModel::conCapturasChanged);
    m->setConCapturas(true);
    EXPECT_EQ(cambios.count(), 0);
    EXPECT_EQ(preferencias->booleano(QLatin1String(AppModel::claveCapturas)), true);
}

}  // namespace
