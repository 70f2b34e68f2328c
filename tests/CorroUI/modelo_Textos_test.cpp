// Failure reasons and their texts, notification identifiers and the texts made from the clock.
#include "CorroCore/FalloCaptura.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/modelo/AvisoSistema.h"
#include "CorroUI/textos/Textos.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gtest/gtest.h>

using namespace corro;

namespace {

const QUuid id = QUuid::fromString(QStringLiteral("{6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b}"));
const QString ID = QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B");

TEST(ModeloTextos, TextoDeCadaMotivo) {
    struct Caso {
        MotivoFallo motivo;
        QString texto;
    } casos[] = {
        {MotivoFallo::PistaMuda{Pista::sistema}, loc("No se ha oído a los demás. Mira que la llamada suene en este ordenador.")},
        {MotivoFallo::PistaMuda{Pista::mic}, loc("Tu micro no ha recogido nada. Mira que sea el que usas en la llamada.")},
        {MotivoFallo::SinPermiso{Permiso::microfono}, loc("Falta el permiso del micro.")},
        {MotivoFallo::SinPermiso{Permiso::audioSistema}, loc("Falta el permiso para oír el audio del ordenador.")},
        {MotivoFallo::SinPermiso{Permiso::pantalla}, loc("Falta un permiso.")},
        {MotivoFallo::SinPermiso{Permiso::notificaciones}, loc("Falta un permiso.")},
        {MotivoFallo::Servidor{QStringLiteral("Texto <tal> cual")}, QStringLiteral("Texto <tal> cual")},
        {MotivoFallo::Rescatada{false}, loc("Esta grabación no llegó a subirse. El audio está guardado en este ordenador: pulsa Reintentar para sacar el acta.")},
        {MotivoFallo::Rescatada{true}, loc("Esta grabación se cortó antes de terminar. Lo grabado está guardado en este ordenador: pulsa Reintentar para sacar el acta.")},
        {MotivoFallo::SinRed{}, loc("No hay conexión. Lo grabado está guardado en este ordenador: pulsa Reintentar cuando vuelva.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(AppModel::texto(c.motivo), c.texto);
    }
}

TEST(ModeloTextos, MotivoDeUnError) {
    struct Caso {
        const char* que;
        std::exception_ptr error;
        MotivoFallo motivo;
    } casos[] = {
        {"sin permiso del micro", std::make_exception_ptr(FalloCaptura(FalloCaptura::SinPermiso{Permiso::microfono})),
         MotivoFallo::SinPermiso{Permiso::microfono}},
        {"sin dispositivo", std::make_exception_ptr(FalloCaptura(FalloCaptura::SinDispositivo{})),
         MotivoFallo::Servidor{loc("No se ha podido usar el micro o el audio del ordenador.")}},
        {"interno", std::make_exception_ptr(FalloCaptura(FalloCaptura::Interno{QStringLiteral("x")})),
         MotivoFallo::Servidor{loc("No se ha podido usar el micro o el audio del ordenador.")}},
        {"cualquier otro", std::make_exception_ptr(std::runtime_error("x")),
         MotivoFallo::Servidor{loc("No se ha podido sacar el acta. Lo grabado está guardado en este ordenador: pulsa Reintentar.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(AppModel::motivo(c.error), c.motivo);
    }
}

TEST(ModeloTextos, PistasCaidas) {
    EXPECT_EQ(AppModel::textoPistasCaidas({Pista::mic, Pista::sistema}),
              loc("Reconectando tu micro y el audio del ordenador. La grabación sigue."));
    EXPECT_EQ(AppModel::textoPistasCaidas({Pista::mic}), loc("Reconectando tu micro. La grabación sigue con los demás."));
    EXPECT_EQ(AppModel::textoPistasCaidas({Pista::sistema}),
              loc("Reconectando el audio del ordenador. La grabación sigue con tu micro."));
    EXPECT_EQ(AppModel::textoPistasCaidas({}), std::nullopt);
}

TEST(ModeloTextos, DuracionGrabadaCuentaSoloElMicro) {
    Reunion r(id, {}, {}, 0, FaseReunion::Grabando{}, {}, false);
    EXPECT_EQ(AppModel::duracionGrabada(r), 0);
    r.apuntar({id, Pista::sistema, 0, {}, 60, false});
    EXPECT_EQ(AppModel::duracionGrabada(r), 0);
    r.apuntar({id, Pista::mic, 0, {}, 60, true});
    r.apuntar({id, Pista::mic, 1, {}, 12.5, false});
    EXPECT_EQ(AppModel::duracionGrabada(r), 72.5);
}

TEST(ModeloTextos, TituloPorDefectoEnVeinticuatroHoras) {
    const QDate dia(2026, 3, 5);
    EXPECT_EQ(AppModel::tituloPorDefecto(QDateTime(dia, QTime(14, 7), Qt::LocalTime)),
              locf("Reunión de las %@", {QStringLiteral("14:07")}));
    EXPECT_EQ(AppModel::tituloPorDefecto(QDateTime(dia, QTime(9, 5), Qt::LocalTime).toUTC()),
              locf("Reunión de las %@", {QStringLiteral("09:05")}));
}

TEST(ModeloTextos, IdentificadoresDeLosAvisos) {
    struct Caso {
        AvisoSistema aviso;
        QString id;
        std::optional<QUuid> reunion;
    } casos[] = {
        {AvisoSistema::reanudada(id, 1'800'000'000), QStringLiteral("reanudada-") + ID + QStringLiteral("-1800000000"), {}},
        {AvisoSistema::actaLista(id, QStringLiteral("Plan")), QStringLiteral("acta-") + ID, id},
        {AvisoSistema::cambioDeMicro(id, 3), QStringLiteral("micro-") + ID + QStringLiteral("-3"), {}},
        {AvisoSistema::otrosCallados(id, 2), QStringLiteral("callados-") + ID + QStringLiteral("-2"), {}},
        {AvisoSistema::pistaCaida(Pista::mic, id, 1), QStringLiteral("caida-") + ID + QStringLiteral("-mic-1"), {}},
        {AvisoSistema::pistaCaida(Pista::sistema, id, 2), QStringLiteral("caida-") + ID + QStringLiteral("-sistema-2"), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(c.aviso.id, c.id);
        EXPECT_EQ(c.aviso.reunion, c.reunion);
        EXPECT_FALSE(c.aviso.conTerminar);
        EXPECT_FALSE(c.aviso.titulo.isEmpty());
    }
    EXPECT_EQ(AvisoSistema::actaLista(id, QStringLiteral("Plan")).titulo, locf("El acta de «%@» está lista", {QStringLiteral("Plan")}));
}

TEST(ModeloTextos, ReunionLeidaDelIdDeUnaPregunta) {
    EXPECT_EQ(AvisoSistema::reunionDeFin(QStringLiteral("fin-") + ID + QStringLiteral("-1")), id);
    EXPECT_EQ(AvisoSistema::reunionDeFin(QStringLiteral("fin-") + ID.toLower() + QStringLiteral("-12")), id);
    EXPECT_EQ(AvisoSistema::reunionDeFin(QStringLiteral("acta-") + ID), std::nullopt);
    EXPECT_EQ(AvisoSistema::reunionDeFin(QStringLiteral("fin-no-es-un-uuid")), std::nullopt);
}

}  // namespace
