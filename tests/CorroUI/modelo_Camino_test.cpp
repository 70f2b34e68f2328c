// The road of a meeting through the model: start, uploads, stop, close, processing, notes.
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "CorroUI/notas/VentanaActa.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QDirIterator>
#include <QSignalSpy>

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

using T = FaseReunion::Tipo;

class DestinoQueFalla final : public DestinoActa {
public:
    QString id() const override { return QStringLiteral("falla"); }
    QCoro::Task<void> entregar(ActaLista) override {
        co_await QCoro::sleepFor(0ms);
        throw std::runtime_error("no");
    }
};

class DestinoQueGuarda final : public DestinoActa {
public:
    QString id() const override { return QStringLiteral("guarda"); }
    QCoro::Task<void> entregar(ActaLista acta) override {
        recibidas << acta;
        co_return;
    }
    QList<ActaLista> recibidas;
};

class Camino : public pruebas::ConModelo {
protected:
    QString carpetaActas = hogar.ruta() + QStringLiteral("/Actas");
    int marcadasCerradas = 0;
    int marcadasListas = 0;
    QList<Trozo> borrados;
    QList<FaseReunion::Tipo> fases;

    Dependencias conTodo() {
        Dependencias d = dependencias();
        QDir().mkpath(carpetaActas);
        CarpetaMarkdown(preferencias).guardar(carpetaActas);
        d.destinos = {std::make_shared<DestinoMarkdown>(preferencias)};
        AudioGuardado audio;
        audio.marcarCerrada = [this](QUuid) { ++marcadasCerradas; };
        audio.marcarLista = [this](QUuid) { ++marcadasListas; };
        audio.borrar = [this](QList<Trozo> trozos) {
            for (const Trozo& t : trozos) QFile::remove(t.archivo.toLocalFile());
            borrados << trozos;
        };
        audio.capturas = [](QUuid) { return QList<CapturaGuardada>{}; };
        audio.sinCerrar = [] { return AudioGuardado::PorReunion{}; };
        audio.cerradasSinActa = [] { return AudioGuardado::PorReunion{}; };
        d.audio = audio;
        return d;
    }

    // Records every phase the meeting under way goes through.
    void seguirFases(AppModel& m) {
        QObject::connect(&m, &AppModel::enCursoChanged, &m, [this, &m] {
            if (m.enCurso() && (fases.isEmpty() || fases.last() != m.enCurso()->fase().tipo())) {
                fases << m.enCurso()->fase().tipo();
            }
        });
    }

    // Waits other than the track watch's quarter second.
    std::vector<std::chrono::milliseconds> esperasDelSondeo() const {
        std::vector<std::chrono::milliseconds> r;
        for (auto e : dormidor->esperas) {
            if (e != 250ms) r.push_back(e);
        }
        return r;
    }

    static ProgresoProcesado pasos(int hechos) {
        const PasoProcesado todos5[] = {PasoProcesado::transcribir, PasoProcesado::atribuir, PasoProcesado::acta,
                                        PasoProcesado::preguntas, PasoProcesado::cerrar};
        ProgresoProcesado p;
        for (int i = 0; i < hechos; ++i) p.hechos.insert(todos5[i]);
        if (hechos < 5) p.enCurso = todos5[hechos];
        return p;
    }

    static bool existe(const Trozo& t) { return QFileInfo::exists(t.archivo.toLocalFile()); }
};

TEST_F(Camino, DeGrabarAlActaEnLaCarpeta) {
    auto m = crear(conTodo());
    seguirFases(*m);
    QList<ProgresoProcesado> vistos;
    QObject::connect(m.get(), &AppModel::progresoChanged, m.get(), [&] { vistos << m->progreso(); });
    nube->progresos = {pasos(0), pasos(1), pasos(2), pasos(3), pasos(4), pasos(5)};

    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());
    const QUuid id = m->enCurso()->id();
    EXPECT_EQ(m->enCurso()->titulo, locf("Reunión de las %@", {QStringLiteral("14:07")}));
    const Trozo mic0 = grabadora->cerrarTrozo(Pista::mic, 60);
    const Trozo sis0 = grabadora->cerrarTrozo(Pista::sistema, 60);
    // Each chunk goes up as soon as it closes.
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->subida() == Subida{2, 2}; }));
    EXPECT_TRUE(nube->subidos.contains(mic0.id()));
    EXPECT_TRUE(QFileInfo::exists(mic0.archivo.toLocalFile() + QStringLiteral(".subido")));
    EXPECT_EQ(nube->intentosCrear, 1);

    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    EXPECT_THAT(fases, ElementsAre(T::grabando, T::subiendo, T::procesando));
    ASSERT_EQ(vistos.size(), 6);
    EXPECT_TRUE(vistos.last().terminado());
    // Every chunk is offered again at the stop, and the two still open when it came.
    EXPECT_EQ(nube->subidos.size(), 4);
    EXPECT_EQ(nube->cerradas.at(id), 65);
    EXPECT_EQ(marcadasCerradas, 1);

    ASSERT_EQ(m->reuniones().size(), 1);
    const Reunion lista = m->reuniones().first();
    EXPECT_EQ(lista.fase(), FaseReunion(FaseReunion::Lista{}));
    EXPECT_EQ(lista.titulo, QStringLiteral("Plan del trimestre"));
    EXPECT_TRUE(m->actas().contains(id));
    EXPECT_EQ(m->actaDelante(), id);
    EXPECT_EQ(marcadasListas, 1);
    ASSERT_FALSE(notificador->enviados.isEmpty());
    EXPECT_EQ(notificador->enviados.last(), AvisoSistema::actaLista(id, QStringLiteral("Plan del trimestre")));
    EXPECT_EQ(notificador->retiradas, QList<QUuid>{id});
    // The meeting asked for its audio to go once the notes are in: only uploaded chunks go.
    EXPECT_EQ(borrados.size(), 4);
    EXPECT_FALSE(existe(mic0));
    EXPECT_FALSE(existe(sis0));

    ASSERT_TRUE(pruebas::esperarQue([&] { return !QDir(carpetaActas).entryList(QDir::Files).isEmpty(); }));
    const QString fichero = carpetaActas + u'/' + QDir(carpetaActas).entryList(QDir::Files).first();
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Se decidió el plan."));
    EXPECT_TRUE(m->aviso().isEmpty());
}

TEST_F(Camino, SinBorrarAudioElAudioSeQueda) {
    preferencias->poner(QLatin1String(AppModel::claveBorrarAudio), false);
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    const Trozo t = grabadora->cerrarTrozo(Pista::mic, 30);
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    EXPECT_TRUE(borrados.isEmpty());
    EXPECT_TRUE(existe(t));
}

TEST_F(Camino, ElArranqueFallaYNoQuedaReunion) {
    grabadora->falloAlEmpezar = FalloCaptura(FalloCaptura::SinPermiso{Permiso::microfono});
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    EXPECT_FALSE(m->enCurso());
    EXPECT_TRUE(m->reuniones().isEmpty());
    EXPECT_EQ(m->aviso(), loc("Falta el permiso del micro."));
    // A start while a meeting is under way changes nothing, not even the banner.
    grabadora->falloAlEmpezar.reset();
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(m->enCurso());
    const QUuid id = m->enCurso()->id();
    m->setAviso(QStringLiteral("x"));
    pruebas::esperar(m->grabar());
    EXPECT_EQ(m->enCurso()->id(), id);
    EXPECT_EQ(m->aviso(), QStringLiteral("x"));
}

TEST_F(Camino, ServidorInaccesibleAlCrearYLuegoSube) {
    nube->fallosCrear = 1;
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->intentosCrear == 1; }));
    EXPECT_TRUE(m->creadas().isEmpty());
    const Trozo t = grabadora->cerrarTrozo(Pista::mic, 60);
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->subidos.contains(t.id()); }));
    EXPECT_EQ(nube->intentosCrear, 2);
    EXPECT_EQ(m->creadas(), QSet<QUuid>{t.reunion});
    grabadora->cerrarTrozo(Pista::mic, 60);
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->subidos.size() == 2; }));
    EXPECT_EQ(nube->intentosCrear, 2);
    EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Grabando{}));
}

TEST_F(Camino, ServidorInaccesibleHastaElFinal) {
    nube->fallosCrear = 100;
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    grabadora->cerrarTrozo(Pista::mic, 60);
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(m->enCurso());
    EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::SinRed{}}));
    EXPECT_TRUE(nube->subidos.isEmpty());
    EXPECT_FALSE(m->parando());
    EXPECT_EQ(m->statusText(), loc("Necesita algo de ti"));
}

TEST_F(Camino, TrozosAjenosYRepetidos) {
    auto m = crear(conTodo());
    m->trozoListo({QUuid::createUuid(), Pista::mic, 0, {}, 60, false});
    pruebas::esperar(m->grabar());
    const QUuid id = m->enCurso()->id();
    m->trozoListo({QUuid::createUuid(), Pista::mic, 0, {}, 60, false});
    EXPECT_TRUE(m->enCurso()->trozos().isEmpty());
    m->trozoListo({id, Pista::mic, 0, {}, 10, false});
    m->trozoListo({id, Pista::mic, 0, {}, 20, false});
    ASSERT_EQ(m->enCurso()->trozos().size(), 1);
    EXPECT_EQ(m->enCurso()->trozos().first().segundos, 20);
}

TEST_F(Camino, LaGrabadoraFallaMientrasGraba) {
    struct Caso {
        const char* que;
        FalloCaptura fallo;
        MotivoFallo motivo;
    } casos[] = {
        {"sin permiso", FalloCaptura::SinPermiso{Permiso::audioSistema}, MotivoFallo::SinPermiso{Permiso::audioSistema}},
        {"sin dispositivo", FalloCaptura::SinDispositivo{},
         MotivoFallo::Servidor{loc("La grabación se ha parado: no se ha podido seguir guardando el audio en este ordenador. Lo grabado hasta ahí está guardado: pulsa Reintentar para sacar el acta.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        auto m = crear(conTodo());
        pruebas::esperar(m->grabar());
        grabadora->cerrarTrozo(Pista::mic, 60);
        grabadora->cerrarTrozo(Pista::sistema, 60);
        grabadora->cerrarTrozo(Pista::mic, 12);
        grabadora->ponerEstado(EstadoGrabadora::Fallo{c.fallo});
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->enCurso()->fase().tipo() == T::fallida; }));
        EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{c.motivo}));
        EXPECT_EQ(m->enCurso()->duracion, 72);
        // The watch ends with the meeting's recording: later states change nothing.
        grabadora->ponerEstado(EstadoGrabadora::Parada{});
    }
}

TEST_F(Camino, LaGrabadoraSeParaSolaSinCambiarLaReunion) {
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    grabadora->ponerEstado(EstadoGrabadora::Parada{});
    QCoreApplication::processEvents();
    grabadora->ponerEstado(EstadoGrabadora::Fallo{FalloCaptura::SinDispositivo{}});
    QCoreApplication::processEvents();
    EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Grabando{}));
}

TEST_F(Camino, UnaSubidaFallaYVaDeNuevoAlParar) {
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    const QUuid id = m->enCurso()->id();
    nube->fallosSubir[Trozo{id, Pista::mic, 0, {}, 0, false}.id()] = pruebas::NubePrueba::sinConexion();
    const Trozo t = grabadora->cerrarTrozo(Pista::mic, 60);
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->intentosSubir.contains(t.id()); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(m->subida(), (Subida{0, 1}));
    EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Grabando{}));
    pruebas::esperar(m->terminar());
    EXPECT_TRUE(nube->subidos.contains(t.id()));
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->reuniones().size() == 1; }));
}

TEST_F(Camino, ElTopeDejaTrozosAquiYLoDice) {
    Dependencias d = conTodo();
    QString fuera;
    d.extras.fueraDelTope = [&](const Trozo& t) { return t.id() == fuera; };
    d.extras.pasoDelTope = [&](QUuid) { return !fuera.isEmpty(); };
    auto m = crear(d);
    pruebas::esperar(m->grabar());
    const QUuid id = m->enCurso()->id();
    fuera = Trozo{id, Pista::mic, 1, {}, 0, false}.id();
    nube->fallosSubir[fuera] = pruebas::NubePrueba::rechazo();
    grabadora->abiertos = {};
    grabadora->cerrarTrozo(Pista::mic, 60);
    grabadora->cerrarTrozo(Pista::mic, 60);
    grabadora->cerrarTrozo(Pista::mic, 60);
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->intentosSubir.size() == 3; }));
    nube->fallosSubir[fuera] = pruebas::NubePrueba::rechazo();
    pruebas::esperar(m->terminar());
    EXPECT_EQ(m->aviso(),
              loc("Esta reunión pasó del máximo de horas por reunión. El acta llega hasta ese punto y el audio que falta se queda en este ordenador."));
    EXPECT_EQ(nube->cerradas.count(id), 1u);
    ASSERT_TRUE(pruebas::esperarQue([&] { return m->reuniones().size() == 1; }));
}

TEST_F(Camino, SinRedEnElTercerTrozoNoSigueNiCierra) {
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    const QUuid id = m->enCurso()->id();
    // Nothing goes up while recording; at the stop the third chunk finds no network.
    nube->fallosCrear = 1;
    grabadora->abiertos = {};
    pruebas::esperarQue([&] { return nube->intentosCrear == 1; });
    for (int i = 0; i < 10; ++i) m->trozoListo({id, Pista::mic, i, {}, 60, false});
    for (int i = 0; i < 10; ++i) {
        nube->fallosSubir[Trozo{id, Pista::mic, i, {}, 0, false}.id()] = pruebas::NubePrueba::rechazo();
    }
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->intentosSubir.size() == 10; }));
    nube->fallosSubir.clear();
    nube->fallosSubir[Trozo{id, Pista::mic, 2, {}, 0, false}.id()] = pruebas::NubePrueba::sinConexion();
    nube->intentosSubir.clear();
    Dependencias d = m->dependencias();
    pruebas::esperar(m->terminar());
    EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::SinRed{}}));
    EXPECT_EQ(nube->intentosSubir.size(), 3);
    EXPECT_TRUE(nube->cerradas.empty());
}

TEST_F(Camino, SondeoSinRedEsperaCadaVezMasYNoSeRinde) {
    auto m = crear(conTodo());
    const auto sinRed = pruebas::NubePrueba::sinConexion();
    nube->progresos = {sinRed, sinRed, sinRed, sinRed, sinRed, sinRed, sinRed, pasos(1), sinRed, pasos(5)};
    // A network failure of the notes fetch itself goes back to polling and keeps the count.
    nube->fallosActa = {sinRed};
    pruebas::esperar(m->grabar());
    grabadora->cerrarTrozo(Pista::mic, 60);
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    EXPECT_THAT(esperasDelSondeo(), ElementsAre(6s, 12s, 24s, 48s, 60s, 60s, 60s, 3s, 6s, 12s));
    EXPECT_EQ(nube->pedidasActa, 2);
    EXPECT_EQ(m->reuniones().size(), 1);
}

TEST_F(Camino, FallosDelServidorAlProcesar) {
    struct Caso {
        const char* que;
        std::variant<ProgresoProcesado, pruebas::NubePrueba::Fallo> respuesta;
        MotivoFallo motivo;
    } casos[] = {
        {"rechazo", pruebas::NubePrueba::rechazo(),
         MotivoFallo::Servidor{loc("No se ha podido sacar el acta. Lo grabado está guardado en este ordenador: pulsa Reintentar.")}},
        {"fallo en el informe aunque terminado",
         [] {
             ProgresoProcesado p = pruebas::NubePrueba::terminado();
             p.fallo = MotivoFallo::PistaMuda{Pista::sistema};
             return p;
         }(),
         MotivoFallo::PistaMuda{Pista::sistema}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        auto m = crear(conTodo());
        nube->progresos = {c.respuesta};
        nube->pedidasActa = 0;
        pruebas::esperar(m->grabar());
        pruebas::esperar(m->terminar());
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->enCurso()->fase().tipo() == T::fallida; }));
        EXPECT_EQ(m->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{c.motivo}));
        EXPECT_EQ(nube->pedidasActa, 0);
    }
}

TEST_F(Camino, ElCierreFalla) {
    nube->falloCerrar = true;
    auto m = crear(conTodo());
    pruebas::esperar(m->grabar());
    pruebas::esperar(m->terminar());
    EXPECT_EQ(m->enCurso()->fase().tipo(), T::fallida);
    EXPECT_EQ(marcadasCerradas, 0);
}

TEST_F(Camino, UnDestinoQueFallaNoImpideLosDemas) {
    Dependencias d = conTodo();
    auto guarda = std::make_shared<DestinoQueGuarda>();
    d.destinos = {std::make_shared<DestinoQueFalla>(), guarda};
    auto m = crear(d);
    pruebas::esperar(m->grabar());
    pruebas::esperar(m->terminar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->aviso().isEmpty(); }));
    EXPECT_EQ(m->aviso(), loc("No he podido guardar el acta en tu carpeta de Markdown. Mira que siga existiendo."));
    EXPECT_EQ(guarda->recibidas.size(), 1);
}

TEST_F(Camino, UnaReunionTerminadaNoSeListaDosVeces) {
    auto m = crear(conTodo());
    const Reunion yaListada = pruebas::reunionEn(FaseReunion::Lista{});
    const Reunion otra = pruebas::reunionEn(FaseReunion::Lista{});
    m->setReuniones({otra, yaListada});
    m->setEnCurso(pruebas::reunionEn(FaseReunion::Subiendo{}, yaListada.id()));
    nube->creadas.insert(yaListada.id());
    pruebas::esperar(m->subirYProcesar());
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->enCurso(); }));
    ASSERT_EQ(m->reuniones().size(), 2);
    EXPECT_EQ(m->reuniones()[0].id(), yaListada.id());
    EXPECT_EQ(m->reuniones()[1].id(), otra.id());
}

TEST_F(Camino, ActaAbiertaSinPedirlaDeNuevo) {
    auto m = crear(conTodo());
    const QUuid id = QUuid::createUuid();
    nube->fallosActa = {pruebas::NubePrueba::sinConexion()};
    pruebas::esperar(m->abrirActa(id));
    // No Retry button here: the text says what to do instead.
    EXPECT_EQ(m->aviso(), "No se ha podido abrir el acta. Mira la conexión y vuelve a abrirla.");
    EXPECT_EQ(m->ventanaActa(), nullptr);
    pruebas::esperar(m->abrirActa(id));
    ASSERT_NE(m->ventanaActa(), nullptr);
    EXPECT_TRUE(m->ventanaActa()->visible());
    EXPECT_EQ(m->ventanaActa()->id(), id);
    EXPECT_EQ(m->ventanaActa()->reunion(), std::nullopt);
    EXPECT_EQ(m->actaDelante(), id);
    pruebas::esperar(m->abrirActa(id));
    EXPECT_EQ(nube->pedidasActa, 2);
}

}  // namespace
