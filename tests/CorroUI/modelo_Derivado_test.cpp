// What the views read of the model: screen, orb, status, whether a recording may start.
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QSignalSpy>

using namespace corro;
using pruebas::reunionEn;

namespace {

class ModeloDerivado : public pruebas::ConModelo {};

TEST_F(ModeloDerivado, PantallaOrbeYEstadoPorFase) {
    const QDateTime desde = reloj.ahora();
    struct Caso {
        const char* que;
        EstadoGrabadora grabadora;
        std::optional<FaseReunion> fase;
        PantallaPanel pantalla;
        OrbPhase orbe;
        bool abrir;
        bool puedeGrabar;
        const char* estado;
    } casos[] = {
        {"nada", EstadoGrabadora::Parada{}, {}, PantallaPanel::inicio, OrbPhase::idle, true, true, "Listo"},
        {"preparada", EstadoGrabadora::Parada{}, FaseReunion::Preparada{}, PantallaPanel::inicio, OrbPhase::idle, true, false, "Listo"},
        {"grabando", EstadoGrabadora::Preparando{}, FaseReunion::Grabando{}, PantallaPanel::grabando, OrbPhase::recording, false, false, "Grabando"},
        {"subiendo", EstadoGrabadora::Parada{}, FaseReunion::Subiendo{}, PantallaPanel::procesando, OrbPhase::uploading, true, false, "Subiendo"},
        {"procesando", EstadoGrabadora::Parada{}, FaseReunion::Procesando{}, PantallaPanel::procesando, OrbPhase::processing, true, false, "Sacando el acta"},
        {"lista", EstadoGrabadora::Parada{}, FaseReunion::Lista{}, PantallaPanel::inicio, OrbPhase::ready, true, false, "Acta lista"},
        {"fallida", EstadoGrabadora::Parada{}, FaseReunion::Fallida{MotivoFallo::SinRed{}}, PantallaPanel::procesando, OrbPhase::idle, true, false, "Necesita algo de ti"},
        // The recorder recording comes first, whatever the meeting says.
        {"graba y preparada", EstadoGrabadora::Grabando{desde}, FaseReunion::Preparada{}, PantallaPanel::grabando, OrbPhase::recording, false, false, "Grabando"},
        {"graba sin reunión", EstadoGrabadora::Grabando{desde}, {}, PantallaPanel::grabando, OrbPhase::recording, false, false, "Grabando"},
        {"graba y procesando", EstadoGrabadora::Grabando{desde}, FaseReunion::Procesando{}, PantallaPanel::grabando, OrbPhase::recording, false, false, "Grabando"},
        // A failed recorder needs the user only while its meeting is starting or recording.
        {"fallo grabando", EstadoGrabadora::Fallo{FalloCaptura::SinDispositivo{}}, FaseReunion::Grabando{}, PantallaPanel::grabando, OrbPhase::recording, false, false, "Necesita algo de ti"},
        {"fallo sin reunión", EstadoGrabadora::Fallo{FalloCaptura::SinDispositivo{}}, {}, PantallaPanel::inicio, OrbPhase::idle, true, true, "Listo"},
        {"fallo procesando", EstadoGrabadora::Fallo{FalloCaptura::SinDispositivo{}}, FaseReunion::Procesando{}, PantallaPanel::procesando, OrbPhase::processing, true, false, "Sacando el acta"},
    };
    auto modelo = crear(dependencias());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        grabadora->ponerEstado(c.grabadora);
        modelo->setEnCurso(c.fase ? OptReunion(reunionEn(*c.fase)) : std::nullopt);
        EXPECT_EQ(modelo->pantalla(), c.pantalla);
        EXPECT_EQ(modelo->orbPhase(), c.orbe);
        EXPECT_EQ(modelo->abrirAlTerminar(), c.abrir);
        EXPECT_EQ(modelo->puedeGrabar(), c.puedeGrabar);
        EXPECT_EQ(modelo->statusText(), loc(c.estado));
    }
}

TEST_F(ModeloDerivado, PermisosQueHacenFalta) {
    struct Caso {
        Permiso permiso;
        EstadoPermiso estado;
        bool necesita;
    } casos[] = {
        {Permiso::microfono, EstadoPermiso::falta, true},
        {Permiso::audioSistema, EstadoPermiso::falta, true},
        {Permiso::microfono, EstadoPermiso::sePideAlUsar, false},
        {Permiso::pantalla, EstadoPermiso::falta, false},
        {Permiso::notificaciones, EstadoPermiso::falta, false},
    };
    auto modelo = crear(dependencias());
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.permiso).toStdString());
        permisos->estados = {{c.permiso, c.estado}};
        EXPECT_EQ(modelo->necesitaAlgo(), c.necesita);
    }
}

TEST_F(ModeloDerivado, ConfigurandoSoloConElOrbeQuieto) {
    auto modelo = crear(dependencias());
    modelo->configurando = true;
    EXPECT_EQ(modelo->statusText(), loc("Configurando"));
    grabadora->ponerEstado(EstadoGrabadora::Grabando{reloj.ahora()});
    EXPECT_EQ(modelo->statusText(), loc("Grabando"));
}

TEST_F(ModeloDerivado, RelojSubidaNivelYRecientes) {
    auto modelo = crear(dependencias());
    const QDateTime diez(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    grabadora->ponerEstado(EstadoGrabadora::Grabando{diez});
    modelo->segundosAntesDelCorte = 90;
    EXPECT_EQ(modelo->grabandoDesde(), QDateTime(QDate(2026, 3, 5), QTime(9, 58, 30), Qt::UTC));
    grabadora->ponerNiveles(0.2, 0.4);
    EXPECT_EQ(modelo->orbLevel(), 0.4);
    grabadora->ponerEstado(EstadoGrabadora::Parada{});
    EXPECT_FALSE(modelo->grabandoDesde().isValid());
    EXPECT_EQ(modelo->orbLevel(), 0);

    EXPECT_EQ(modelo->subida(), std::nullopt);
    Reunion r = reunionEn(FaseReunion::Subiendo{});
    for (int i = 0; i < 5; ++i) r.apuntar({r.id(), Pista::mic, i, {}, 60, i < 3});
    modelo->setEnCurso(r);
    EXPECT_EQ(modelo->subida(), (Subida{3, 5}));

    QList<Reunion> seis;
    for (int i = 0; i < 6; ++i) seis << reunionEn(FaseReunion::Lista{});
    modelo->setReuniones(seis);
    EXPECT_EQ(modelo->recientes(), seis.first(4));
}

TEST_F(ModeloDerivado, LasVistasSeEnteranDeCadaCambio) {
    auto modelo = crear(dependencias());
    QSignalSpy derivado(modelo.get(), &AppModel::derivadoChanged);
    QSignalSpy nivel(modelo.get(), &AppModel::orbLevelChanged);
    grabadora->ponerEstado(EstadoGrabadora::Grabando{reloj.ahora()});
    grabadora->ponerNiveles(0.1, 0);
    permisos->estadosCambiados();
    EXPECT_EQ(derivado.count(), 2);
    EXPECT_EQ(nivel.count(), 2);
}

}  // namespace
