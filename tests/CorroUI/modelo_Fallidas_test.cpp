// A failed meeting retried, left for later or discarded, against the stand-in server and the
// real recording store.
#include "CorroCore/json/Primitivas.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <gmock/gmock.h>

using namespace corro;

namespace {

class ModeloFallidas : public pruebas::ConServidorPrueba {
protected:
    QStringList borradasEnServidor() const {
        QStringList ids;
        for (const auto& p : servidor.peticionesDe(QStringLiteral("reunion_borrar"))) {
            ids << p.json().value(QStringLiteral("reunionId")).toString();
        }
        return ids;
    }
    static ProgresoProcesado progresoAMedias() {
        return {{PasoProcesado::transcribir}, PasoProcesado::atribuir, std::nullopt};
    }
};

TEST_F(ModeloFallidas, SoloUnaPistaMudaNoSePuedeReintentar) {
    auto m = crear(dependencias());
    EXPECT_FALSE(m->sePuedeReintentar());
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Grabando{}));
    EXPECT_FALSE(m->sePuedeReintentar());
    struct Caso {
        const char* que;
        MotivoFallo motivo;
        bool reintentable;
    } casos[] = {
        {"micro mudo", MotivoFallo::PistaMuda{Pista::mic}, false},
        {"sistema mudo", MotivoFallo::PistaMuda{Pista::sistema}, false},
        {"sin permiso", MotivoFallo::SinPermiso{Permiso::microfono}, true},
        {"servidor", MotivoFallo::Servidor{QStringLiteral("no")}, true},
        {"rescatada", MotivoFallo::Rescatada{true}, true},
        {"sin red", MotivoFallo::SinRed{}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        m->setEnCurso(pruebas::reunionEn(FaseReunion::Fallida{c.motivo}));
        EXPECT_EQ(m->sePuedeReintentar(), c.reintentable);
    }
    // Nothing happens to a meeting that cannot be retried.
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Fallida{MotivoFallo::PistaMuda{Pista::mic}}));
    const OptReunion antes = m->enCurso();
    pruebas::esperar(m->reintentar());
    EXPECT_EQ(m->enCurso(), antes);
}

TEST_F(ModeloFallidas, ReintentarVuelveASubirYLlegaAlActa) {
    auto m = crear(conServidor());
    fallidaAlCerrar(*m);
    const QUuid id = m->enCurso()->id();
    m->setAviso(QStringLiteral("aviso anterior"));
    m->setProgreso(progresoAMedias());

    // What the views see at the first change: uploading, no banner, no progress.
    struct Visto {
        FaseReunion::Tipo fase;
        QString aviso;
        ProgresoProcesado progreso;
    };
    std::optional<Visto> primero;
    QObject::connect(m.get(), &AppModel::enCursoChanged, m.get(), [&] {
        if (!primero && m->enCurso()) primero = Visto{m->enCurso()->fase().tipo(), m->aviso(), m->progreso()};
    });
    pruebas::esperar(m->reintentar());
    ASSERT_TRUE(primero);
    EXPECT_EQ(primero->fase, FaseReunion::Tipo::subiendo);
    EXPECT_TRUE(primero->aviso.isEmpty());
    EXPECT_EQ(primero->progreso, ProgresoProcesado{});

    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }, std::chrono::seconds(30)));
    ASSERT_EQ(m->reuniones().size(), 1);
    EXPECT_EQ(m->reuniones()[0].id(), id);
    EXPECT_EQ(m->reuniones()[0].fase().tipo(), FaseReunion::Tipo::lista);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("reunion_cerrar")).size(), 2);
}

// Notes the client could not read leave the meeting failed; the server has closed it long
// ago, so Retry's close is refused as "estado" and must go on to the progress and the notes.
TEST_F(ModeloFallidas, ReintentarTrasUnActaIlegibleLlegaAlActa) {
    auto m = crear(conServidor());
    servidor.encolar(QStringLiteral("acta"), pruebas::RespuestaGuion::texto(200, "{\"acta\": {\"id\": 3", "application/json"));
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());
    const QUuid id = m->enCurso()->id();
    grabadora->cerrarTrozo(Pista::mic, 60);
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue(
        [&] { return m->enCurso() && m->enCurso()->fase().tipo() == FaseReunion::Tipo::fallida; }, std::chrono::seconds(30)));
    ASSERT_TRUE(m->sePuedeReintentar());

    servidor.encolar(QStringLiteral("reunion_cerrar"), pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));
    pruebas::esperar(m->reintentar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }, std::chrono::seconds(30)));
    ASSERT_EQ(m->reuniones().size(), 1);
    EXPECT_EQ(m->reuniones()[0].fase().tipo(), FaseReunion::Tipo::lista);
    EXPECT_EQ(m->actas().count(id), 1U);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("reunion_cerrar")).size(), 2);
    EXPECT_EQ(servidor.peticionesDe(QStringLiteral("acta")).size(), 2);
}

TEST_F(ModeloFallidas, DejarParaLuegoLiberaYDejaLaGrabacionEnDisco) {
    auto m = crear(conServidor());
    const Reunion procesando = pruebas::reunionEn(FaseReunion::Procesando{});
    m->setEnCurso(procesando);
    m->dejarParaLuego();
    EXPECT_EQ(m->enCurso(), procesando);
    m->setEnCurso(std::nullopt);

    fallidaAlCerrar(*m);
    const QString carpeta = grabadora->carpetaReunion();
    m->setAviso(QStringLiteral("aviso"));
    m->setProgreso(progresoAMedias());
    m->dejarParaLuego();
    EXPECT_FALSE(m->enCurso());
    EXPECT_TRUE(m->aviso().isEmpty());
    EXPECT_EQ(m->progreso(), ProgresoProcesado{});
    EXPECT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/mic-0000.aac")));
    EXPECT_TRUE(borradasEnServidor().isEmpty());
    EXPECT_TRUE(m->puedeGrabar());
}

TEST_F(ModeloFallidas, DescartarBorraLaCarpetaEnteraYLuegoLaReunionDelServidor) {
    auto m = crear(conServidor());
    fallidaAlCerrar(*m);
    const QUuid id = m->enCurso()->id();
    const QString carpeta = grabadora->carpetaReunion();
    // A screenshot kept beside the chunks goes with them.
    QFile captura(carpeta + QStringLiteral("/capturas.manual-01.png"));
    ASSERT_TRUE(captura.open(QIODevice::WriteOnly));
    captura.write("png");
    captura.close();

    pruebas::esperar(m->descartar());
    EXPECT_FALSE(QFileInfo::exists(carpeta));
    EXPECT_FALSE(m->enCurso());
    EXPECT_TRUE(m->aviso().isEmpty());
    EXPECT_EQ(borradasEnServidor(), QStringList{json::textoUuid(id)});
    EXPECT_TRUE(m->reuniones().isEmpty());
}

TEST_F(ModeloFallidas, DescartarSinTrozosOConElServidorEnContra) {
    auto m = crear(conServidor());
    // Nothing on disk, and the server refuses: the model is free all the same.
    servidor.encolar(QStringLiteral("reunion_borrar"), pruebas::RespuestaGuion::error(409, QStringLiteral("estado")));
    const Reunion sinTrozos = pruebas::reunionEn(FaseReunion::Fallida{MotivoFallo::SinRed{}});
    m->setEnCurso(sinTrozos);
    pruebas::esperar(m->descartar());
    EXPECT_FALSE(m->enCurso());
    EXPECT_EQ(borradasEnServidor(), QStringList{json::textoUuid(sinTrozos.id())});
    EXPECT_TRUE(m->aviso().isEmpty());

    // A meeting that is not failed is not discarded.
    const Reunion procesando = pruebas::reunionEn(FaseReunion::Procesando{});
    m->setEnCurso(procesando);
    pruebas::esperar(m->descartar());
    EXPECT_EQ(m->enCurso(), procesando);
    EXPECT_EQ(borradasEnServidor().size(), 1);
}

}  // namespace
