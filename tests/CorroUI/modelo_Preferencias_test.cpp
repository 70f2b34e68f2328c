// Appearance, placement, signing out, the onboarding's hooks, the notification actions and the
// orb's gestures, with the real preferences file in a temporary home.
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "tests/CorroUI/ModeloConServidor.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;

namespace {

class PanelPrueba final : public Panel {
public:
    bool conOrbe() const override { return conOrbe_; }
    void setConOrbe(bool con) override {
        if (con == conOrbe_) return;
        conOrbe_ = con;
        ++cambiosOrbe;
    }
    void expand() override { ++expandido; }
    void collapse() override { ++plegado; }
    void dragChanged() override { ++arrastres; }
    void dragEnded() override { ++soltado; }

    bool conOrbe_ = true;
    int cambiosOrbe = 0;
    int expandido = 0;
    int plegado = 0;
    int arrastres = 0;
    int soltado = 0;
};

const QString kApariencia = QString::fromLatin1(ControlApariencia::clave);
const QString kDondeVive = QString::fromLatin1(claveDondeVive);
const QString kReuniones = QString::fromLatin1(AppModel::claveReuniones);
const QString kArranque = QStringLiteral("corro.arranque.terminado");

class ModeloPreferencias : public pruebas::ConServidorPrueba {
protected:
    std::shared_ptr<PanelPrueba> panel = std::make_shared<PanelPrueba>();
};

TEST_F(ModeloPreferencias, LaAparienciaSeLeeSeAplicaYSeGuarda) {
    preferencias->poner(kApariencia, QStringLiteral("dark"));
    auto m = crear(dependencias());
    EXPECT_EQ(m->apariencia(), PreferenciaApariencia::oscura);
    QSignalSpy cambios(m.get(), &AppModel::aparienciaChanged);

    m->aplicarApariencia(reloj.ahora());
    EXPECT_TRUE(m->controlApariencia().oscuro());
    EXPECT_FALSE(m->controlApariencia().proximoDisparo().isValid());

    // Automatic arms the one switch, at most a day and a second away.
    m->elegir(PreferenciaApariencia::automatica);
    EXPECT_EQ(m->apariencia(), PreferenciaApariencia::automatica);
    EXPECT_EQ(preferencias->texto(kApariencia), QStringLiteral("auto"));
    const QDateTime disparo = m->controlApariencia().proximoDisparo();
    ASSERT_TRUE(disparo.isValid());
    EXPECT_GT(disparo, reloj.ahora());
    EXPECT_LE(reloj.ahora().secsTo(disparo), 24 * 3600 + 1);
    EXPECT_EQ(cambios.count(), 1);

    // The same choice again is written and applied, without telling anyone.
    preferencias->quitar(kApariencia);
    m->elegir(PreferenciaApariencia::automatica);
    EXPECT_EQ(preferencias->texto(kApariencia), QStringLiteral("auto"));
    EXPECT_EQ(cambios.count(), 1);

    m->elegir(PreferenciaApariencia::clara);
    EXPECT_FALSE(m->controlApariencia().oscuro());
    EXPECT_FALSE(m->controlApariencia().proximoDisparo().isValid());
    EXPECT_EQ(preferencias->texto(kApariencia), QStringLiteral("light"));
    EXPECT_EQ(cambios.count(), 2);
}

TEST_F(ModeloPreferencias, DondeViveSeLeeAlEmpezar) {
    struct Caso {
        const char* que;
        std::optional<QJsonValue> guardado;
        DondeVive esperado;
    } casos[] = {
        {"nada", std::nullopt, DondeVive::barraYFlotante},
        {"barra", QJsonValue(QStringLiteral("barra")), DondeVive::soloBarra},
        {"ambos", QJsonValue(QStringLiteral("ambos")), DondeVive::barraYFlotante},
        {"otra forma de escribirlo", QJsonValue(QStringLiteral("Barra")), DondeVive::barraYFlotante},
        {"otro tipo", QJsonValue(true), DondeVive::barraYFlotante},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        if (c.guardado) {
            preferencias->poner(kDondeVive, *c.guardado);
        } else {
            preferencias->quitar(kDondeVive);
        }
        EXPECT_EQ(crear(dependencias())->dondeVive(), c.esperado);
    }
}

TEST_F(ModeloPreferencias, ElegirDondeViveLoGuardaYMuestraOEscondeElOrbe) {
    auto sinPanel = crear(dependencias());
    sinPanel->elegir(DondeVive::soloBarra);
    EXPECT_EQ(preferencias->texto(kDondeVive), QStringLiteral("barra"));

    preferencias->quitar(kDondeVive);
    auto m = crear(dependencias());
    m->setPanel(panel);
    QSignalSpy cambios(m.get(), &AppModel::dondeViveChanged);
    m->elegir(DondeVive::soloBarra);
    EXPECT_EQ(m->dondeVive(), DondeVive::soloBarra);
    EXPECT_EQ(preferencias->texto(kDondeVive), QStringLiteral("barra"));
    EXPECT_FALSE(panel->conOrbe());

    // Already chosen: written again, and the orb is neither shown nor hidden.
    preferencias->quitar(kDondeVive);
    m->elegir(DondeVive::soloBarra);
    EXPECT_EQ(preferencias->texto(kDondeVive), QStringLiteral("barra"));
    EXPECT_EQ(panel->cambiosOrbe, 1);
    EXPECT_EQ(cambios.count(), 1);

    m->elegir(DondeVive::barraYFlotante);
    EXPECT_EQ(preferencias->texto(kDondeVive), QStringLiteral("ambos"));
    EXPECT_TRUE(panel->conOrbe());
    EXPECT_EQ(panel->cambiosOrbe, 2);
    EXPECT_EQ(cambios.count(), 2);
}

TEST_F(ModeloPreferencias, CerrarSesionOlvidaReunionesYActasPeroNoLaReunionEnCurso) {
    // A run that never remembered meetings still loses the saved list.
    preferencias->poner(kReuniones, QJsonArray{});
    crear(conServidor())->cerrarSesion();
    EXPECT_TRUE(preferencias->valor(kReuniones).isUndefined());

    licencia->guardar(QStringLiteral("licencia-de-prueba"));
    auto m = crear(conServidor());
    m->recordarReunionesDeEsteOrdenador();
    const Reunion vieja = pruebas::reunionEn(FaseReunion::Lista{});
    m->setReuniones({vieja});
    ActaLista acta;
    acta.id = vieja.id();
    acta.titulo = QStringLiteral("Plan");
    pruebas::esperar(m->guardar(acta, acta));
    ASSERT_FALSE(m->actas().empty());
    ASSERT_FALSE(preferencias->valor(kReuniones).isUndefined());
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());

    m->cerrarSesion();
    EXPECT_TRUE(m->reuniones().isEmpty());
    EXPECT_TRUE(m->actas().empty());
    EXPECT_TRUE(preferencias->valor(kReuniones).isUndefined());
    EXPECT_EQ(licencia->leer(), std::nullopt);
    EXPECT_TRUE(m->dependencias().cuenta->estado().es<EstadoCuenta::SinEntrar>());
    ASSERT_TRUE(m->enCurso());
    EXPECT_EQ(m->enCurso()->fase().tipo(), FaseReunion::Tipo::grabando);
}

TEST_F(ModeloPreferencias, ElArranqueSeCreaSoloSiNoHaTerminado) {
    struct Caso {
        const char* que;
        std::optional<QJsonValue> terminado;
        bool conArranque;
    } casos[] = {
        {"sin la clave", std::nullopt, true},
        {"falso", QJsonValue(false), false},
        {"texto vacío", QJsonValue(QString()), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        if (c.terminado) {
            preferencias->poner(kArranque, *c.terminado);
        } else {
            preferencias->quitar(kArranque);
        }
        auto m = crear(dependencias());
        ASSERT_EQ(m->arranque() != nullptr, c.conArranque);
        EXPECT_EQ(m->statusText(), c.conArranque ? loc("Configurando") : loc("Listo"));
        if (!c.conArranque) continue;
        EXPECT_FALSE(m->arranque()->repitiendo());
        // The onboarding and the settings share one Markdown folder.
        EXPECT_EQ(m->arranque()->carpetaMarkdown.data(), &m->carpetaMarkdown());
    }
}

TEST_F(ModeloPreferencias, RepetirElArranqueYLoQueElArranqueDevuelve) {
    auto m = crear(conServidor());
    m->setPanel(panel);
    ASSERT_EQ(m->arranque(), nullptr);
    QSignalSpy cambios(m.get(), &AppModel::arranqueChanged);

    m->restartOnboarding();
    QPointer<ModeloArranque> primero = m->arranque();
    ASSERT_TRUE(primero);
    EXPECT_TRUE(primero->repitiendo());
    EXPECT_EQ(panel->expandido, 1);
    m->restartOnboarding();
    ASSERT_TRUE(m->arranque());
    EXPECT_NE(m->arranque(), primero.data());
    EXPECT_EQ(cambios.count(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primero);

    ModeloArranque* arranque = m->arranque();
    arranque->alElegirDondeVive(DondeVive::soloBarra);
    EXPECT_EQ(m->dondeVive(), DondeVive::soloBarra);
    EXPECT_EQ(preferencias->texto(kDondeVive), QStringLiteral("barra"));
    EXPECT_FALSE(panel->conOrbe());

    m->recordarReunionesDeEsteOrdenador();
    m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{})});
    arranque->alSalirDeLaCuenta();
    EXPECT_TRUE(m->reuniones().isEmpty());
    EXPECT_TRUE(preferencias->valor(kReuniones).isUndefined());

    // The onboarding ends itself from its own callback.
    QPointer<ModeloArranque> ultimo = arranque;
    arranque->alTerminar();
    EXPECT_EQ(m->arranque(), nullptr);
    EXPECT_EQ(m->statusText(), loc("Listo"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ultimo);

    // Callbacks kept past the model do nothing.
    m->restartOnboarding();
    const auto terminar = m->arranque()->alTerminar;
    const auto elegir = m->arranque()->alElegirDondeVive;
    m.reset();
    terminar();
    elegir(DondeVive::barraYFlotante);
    EXPECT_EQ(preferencias->texto(kDondeVive), QStringLiteral("barra"));
}

TEST_F(ModeloPreferencias, PulsarUnAvisoAbreSuActaOElPanel) {
    auto m = crear(dependencias());
    m->setPanel(panel);
    notificador->alPulsar(std::nullopt);
    EXPECT_EQ(panel->expandido, 1);

    const QUuid id = QUuid::createUuid();
    notificador->alPulsar(id);
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->actaDelante() == id; }));
    EXPECT_EQ(m->actas().at(id).titulo, nube->tituloActa);
    EXPECT_EQ(panel->expandido, 1);
}

TEST_F(ModeloPreferencias, TerminarDesdeUnAvisoSoloParaLaReunionQueSeGraba) {
    auto m = crear(dependencias());
    const Reunion grabandose = pruebas::reunionEn(FaseReunion::Grabando{});
    m->setEnCurso(grabandose);
    struct Caso {
        const char* que;
        EstadoGrabadora estado;
        std::optional<QUuid> id;
    } casos[] = {
        {"sin id", EstadoGrabadora::Grabando{reloj.ahora()}, std::nullopt},
        {"de otra reunión", EstadoGrabadora::Grabando{reloj.ahora()}, QUuid::createUuid()},
        {"mientras arranca", EstadoGrabadora::Preparando{}, grabandose.id()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        grabadora->ponerEstado(c.estado);
        pruebas::esperar(m->terminarDesdeAviso(c.id));
        ASSERT_TRUE(m->enCurso());
        EXPECT_EQ(m->enCurso()->fase().tipo(), FaseReunion::Tipo::grabando);
        EXPECT_FALSE(m->parando());
    }

    m->setEnCurso(std::nullopt);
    grabadora->ponerEstado(EstadoGrabadora::Parada{});
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());
    const QUuid id = m->enCurso()->id();
    // An earlier meeting's notice left on screen stops nothing.
    notificador->alTerminar(grabandose.id());
    notificador->alTerminar(id);
    ASSERT_TRUE(pruebas::esperarQue([&] { return grabadora->estado().es<EstadoGrabadora::Parada>(); }));
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    ASSERT_EQ(m->reuniones().size(), 1);
    EXPECT_EQ(m->reuniones()[0].id(), id);
}

TEST_F(ModeloPreferencias, LosGestosDelOrbeVanAlPanelCuandoLoHay) {
    auto m = crear(dependencias());
    m->expand();
    m->collapse();
    m->dragChanged();
    m->dragEnded();
    m->setPanel(panel);
    m->expand();
    m->collapse();
    m->dragChanged();
    m->dragEnded();
    EXPECT_EQ(panel->expandido, 1);
    EXPECT_EQ(panel->plegado, 1);
    EXPECT_EQ(panel->arrastres, 1);
    EXPECT_EQ(panel->soltado, 1);
}

}  // namespace
