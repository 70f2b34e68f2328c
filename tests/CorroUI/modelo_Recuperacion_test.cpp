// Launch recovery over real recording folders in a temporary home: what is resumed, offered or
// taken up again, the cut marks, the resume counter, and the archive's retry.
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCore/servicios/CapturasPantalla.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroCloud/TrozosPrueba.h"
#include "tests/CorroUI/ModeloDePrueba.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/ImprimirQt.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corro;
using namespace std::chrono_literals;

namespace {

// What the reader makes of the 125 frames of pruebas::adts(): 124 blocks of 1024 samples at 16 kHz.
constexpr double segundosTrozo = 124 * 1024 / 16000.0;

class CapturasPrueba final : public CapturasPantalla {
public:
    int hechas() const override { return 0; }
    bool pausadas() const override { return false; }
    bool disponibles() const override { return true; }
    void empezar(QUuid reunion) override { empezadas << reunion; }
    void pausar(bool) override {}
    void parar() override {}
    int limpiarHuerfanas() override {
        ++limpiezas;
        return huerfanas;
    }
    int huerfanas = 0;
    int limpiezas = 0;
    QList<QUuid> empezadas;
};

// One recording on disk: how many chunks of each track, which are marked uploaded, and when
// its chunk files were last written.
struct Grabacion {
    int mic = 2;
    int sistema = 2;
    QDateTime escrita;
    bool cortada = false;
    bool cerrada = false;
    QSet<QString> subidos = {};  // ids of chunks marked uploaded on disk
};

class Recuperacion : public pruebas::ConModelo {
protected:
    std::shared_ptr<CapturasPrueba> capturas = std::make_shared<CapturasPrueba>();

    // The stored-audio operations over the real store of the temporary home.
    Dependencias conAudio() {
        Dependencias d = dependencias();
        const QString raiz = plataforma::CarpetasXdg::trozos();
        const auto enListas = [](const Rescate::PorReunion& porReunion) {
            AudioGuardado::PorReunion r;
            for (const auto& [id, trozos] : porReunion) r.emplace(id, QList<Trozo>(trozos.begin(), trozos.end()));
            return r;
        };
        AudioGuardado audio;
        audio.sinCerrar = [=] { return enListas(Rescate::sinCerrar(raiz, std::nullopt)); };
        audio.cerradasSinActa = [=] { return enListas(Rescate::cerradasSinActa(raiz, std::nullopt)); };
        audio.marcarCerrada = [=](QUuid id) { Rescate::marcarCerrada(id, raiz); };
        audio.marcarLista = [=](QUuid id) { Rescate::marcarLista(id, raiz); };
        audio.borrar = [=](QList<Trozo> t) { Rescate::borrar({t.begin(), t.end()}, raiz); };
        audio.capturas = [](QUuid) { return QList<CapturaGuardada>{}; };
        d.audio = audio;
        d.capturas = capturas;
        return d;
    }

    static QString carpeta(QUuid id) { return pruebas::carpetaDeReunion(id); }
    static QString marcaCorte(QUuid id) { return carpeta(id) + QStringLiteral("/grabando"); }
    static QString idTrozo(QUuid id, Pista p, int i) { return Trozo{id, p, i, {}, 0, false}.id(); }
    int reanudaciones(QUuid id) const {
        return preferencias->valor(QLatin1String(AppModel::prefijoReanudada) + textoId(id)).toInt(-1);
    }

    // Writes the recording's chunks and markers; every chunk file last written at `g.escrita`.
    QUuid escribir(const Grabacion& g, QUuid id = QUuid::createUuid()) {
        for (const auto& [pista, n] : {std::pair{Pista::mic, g.mic}, std::pair{Pista::sistema, g.sistema}}) {
            for (int i = 0; i < n; ++i) {
                const Trozo t = pruebas::escribirTrozo(id, pista, i, pruebas::adts(125), g.subidos.contains(idTrozo(id, pista, i)));
                QFile f(t.archivo.toLocalFile());
                EXPECT_TRUE(f.open(QIODevice::ReadWrite));
                EXPECT_TRUE(f.setFileTime(g.escrita, QFileDevice::FileModificationTime));
            }
        }
        QDir().mkpath(carpeta(id));
        if (g.cortada) pruebas::escribir(marcaCorte(id), {});
        if (g.cerrada) Rescate::marcarCerrada(id, plataforma::CarpetasXdg::trozos());
        return id;
    }

    QDateTime haceSegundos(double s) const { return reloj.ahora().addMSecs(-qint64(s * 1000)); }
};

TEST_F(Recuperacion, UnaGrabacionCortadaHaceMenosDelPlazoSeReanudaYLaMasViejaSeOfrece) {
    struct Caso {
        double hace;
        bool reanudada;
    } casos[] = {{0, true}, {599, true}, {600, false}, {3600, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hace);
        const QUuid id = escribir({.mic = 1, .sistema = 1, .escrita = haceSegundos(c.hace), .cortada = true});
        auto modelo = crear(conAudio());
        modelo->alAbrir();
        ASSERT_TRUE(modelo->enCurso());
        EXPECT_EQ(modelo->enCurso()->id(), id);
        if (c.reanudada) {
            EXPECT_EQ(modelo->enCurso()->fase().tipo(), FaseReunion::Tipo::grabando);
            EXPECT_EQ(reanudaciones(id), 1);
            EXPECT_TRUE(QFile::exists(marcaCorte(id)));
        } else {
            EXPECT_EQ(modelo->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{true}}));
            EXPECT_EQ(reanudaciones(id), -1);
            // The offered recording loses its cut mark.
            EXPECT_FALSE(QFile::exists(marcaCorte(id)));
        }
        ASSERT_TRUE(pruebas::esperarQue([&] { return !c.reanudada || modelo->grabando(); }));
        // Ready for the next case: nothing recording, nothing left on disk.
        modelo.reset();
        grabadora->ponerEstado(EstadoGrabadora::Parada{});
        QDir(carpeta(id)).removeRecursively();
    }
}

TEST_F(Recuperacion, LaReanudacionSigueLaMismaReunionYSubeLoQueFalta) {
    // Cut after mic chunks 0 to 4 and system chunks 0 to 3; mic 0 had reached the server.
    const QDateTime escrita = haceSegundos(30);
    const QUuid id = QUuid::createUuid();
    escribir({.mic = 5, .sistema = 4, .escrita = escrita, .cortada = true, .subidos = {idTrozo(id, Pista::mic, 0)}}, id);
    // Both tracks heard, so that the track watch stays quiet.
    grabadora->ponerNiveles(0.5, 0.5);
    preferencias->poner(QLatin1String(AppModel::claveBorrarAudio), false);
    auto modelo = crear(conAudio());
    modelo->setAviso(QStringLiteral("de antes"));

    modelo->alAbrir();
    ASSERT_TRUE(modelo->enCurso());
    const Reunion& r = *modelo->enCurso();
    EXPECT_EQ(r.id(), id);
    EXPECT_EQ(r.fase().tipo(), FaseReunion::Tipo::grabando);
    EXPECT_EQ(r.duracion, 0);
    EXPECT_FALSE(r.borrarAudio);
    EXPECT_EQ(r.inicio, escrita.addMSecs(-qint64(segundosTrozo * 1000)));
    EXPECT_EQ(r.titulo, AppModel::tituloPorDefecto(r.inicio));
    ASSERT_EQ(r.trozos().size(), 9);
    EXPECT_TRUE(r.trozos()[0].subido);
    EXPECT_DOUBLE_EQ(modelo->segundosAntesDelCorte, 5 * segundosTrozo);
    EXPECT_EQ(modelo->aviso(), QString());
    EXPECT_FALSE(modelo->puedeGrabar());
    // Nothing else at this launch: no screenshot clean-up, no rescue.
    EXPECT_EQ(capturas->limpiezas, 0);

    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->subidos.size() == 8; }));
    EXPECT_EQ(grabadora->primerosIndices, QList<qint64>{5});
    EXPECT_TRUE(modelo->grabando());
    EXPECT_EQ(modelo->aviso(), loc("Tertulio se cerró mientras grababas y he seguido grabando la misma reunión. Solo faltan los segundos que tardó en volver a abrirse."));
    ASSERT_FALSE(notificador->enviados.isEmpty());
    const AvisoSistema& aviso = notificador->enviados[0];
    EXPECT_TRUE(aviso.id.startsWith(QStringLiteral("reanudada-") + textoId(id) + u'-')) << aviso.id.toStdString();
    EXPECT_EQ(aviso.titulo, AvisoSistema::reanudada(id, 0).titulo);
    // The server was asked to create the rebuilt meeting, and mic 0 was not sent again.
    EXPECT_TRUE(nube->creadas.contains(id));
    EXPECT_FALSE(nube->intentosSubir.contains(idTrozo(id, Pista::mic, 0)));
    // Every chunk of the restart goes on after the cut, and goes up as it closes.
    const Trozo nuevo = grabadora->cerrarTrozo(Pista::mic, 60);
    EXPECT_EQ(nuevo.indice, 5);
    ASSERT_TRUE(pruebas::esperarQue([&] { return nube->subidos.contains(nuevo.id()); }));
    EXPECT_EQ(modelo->enCurso()->trozos().size(), 10);
    EXPECT_TRUE(std::all_of(modelo->enCurso()->trozos().cbegin(), modelo->enCurso()->trozos().cend(),
                            [](const Trozo& t) { return t.subido; }));
    for (const Trozo& t : modelo->enCurso()->trozos()) {
        EXPECT_TRUE(QFile::exists(t.archivo.toLocalFile() + QStringLiteral(".subido"))) << t.id().toStdString();
    }
}

TEST_F(Recuperacion, SiTodoEstabaSubidoNoSeSubeNadaPeroSeAvisa) {
    const QUuid id = QUuid::createUuid();
    escribir({.mic = 1, .sistema = 1, .escrita = haceSegundos(3), .cortada = true,
              .subidos = {idTrozo(id, Pista::mic, 0), idTrozo(id, Pista::sistema, 0)}},
             id);
    grabadora->ponerNiveles(0.5, 0.5);
    auto modelo = crear(conAudio());
    modelo->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !notificador->enviados.isEmpty(); }));
    EXPECT_EQ(modelo->aviso(), loc("Tertulio se cerró mientras grababas y he seguido grabando la misma reunión. Solo faltan los segundos que tardó en volver a abrirse."));
    EXPECT_EQ(grabadora->primerosIndices, QList<qint64>{1});
    pruebas::esperarQue([] { return false; }, 30ms);
    EXPECT_TRUE(nube->intentosSubir.isEmpty());
    EXPECT_EQ(nube->intentosCrear, 0);
}

TEST_F(Recuperacion, UnaMismaReunionSeReanudaTresVecesComoMucho) {
    const QUuid id = escribir({.escrita = haceSegundos(10), .cortada = true});
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        auto modelo = crear(conAudio());
        modelo->alAbrir();
        ASSERT_TRUE(modelo->enCurso());
        EXPECT_EQ(modelo->enCurso()->fase().tipo(), FaseReunion::Tipo::grabando);
        EXPECT_EQ(reanudaciones(id), vez);
        ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->grabando(); }));
        // Cut again: the recorder kept its mark.
        modelo.reset();
        grabadora->ponerEstado(EstadoGrabadora::Parada{});
        ASSERT_TRUE(QFile::exists(marcaCorte(id)));
    }
    // The fourth time its mark goes and it is offered as a recording that ended.
    auto modelo = crear(conAudio());
    modelo->alAbrir();
    ASSERT_TRUE(modelo->enCurso());
    EXPECT_EQ(modelo->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{false}}));
    EXPECT_FALSE(QFile::exists(marcaCorte(id)));
    EXPECT_EQ(reanudaciones(id), 3);
    EXPECT_EQ(grabadora->primerosIndices.size(), 3);
}

TEST_F(Recuperacion, DeDosCortadasSeReanudaLaEscritaUltimaYLaOtraGuardaSuMarca) {
    const QUuid antes = escribir({.escrita = haceSegundos(100), .cortada = true});
    const QUuid ultima = escribir({.escrita = haceSegundos(20), .cortada = true});
    auto modelo = crear(conAudio());
    modelo->alAbrir();
    ASSERT_TRUE(modelo->enCurso());
    EXPECT_EQ(modelo->enCurso()->id(), ultima);
    EXPECT_TRUE(QFile::exists(marcaCorte(antes)));
    EXPECT_EQ(reanudaciones(antes), -1);
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->grabando(); }));
}

TEST_F(Recuperacion, ElRescateOfreceLaQueEmpezoUltimaYSoloQuitaSuMarca) {
    // Too old to resume, all of them; the newest start is offered.
    const QUuid vieja = escribir({.escrita = haceSegundos(9000), .cortada = true});
    const QUuid terminada = escribir({.mic = 3, .sistema = 1, .escrita = haceSegundos(5000)});
    const QUuid cortadaSinTrozos = QUuid::createUuid();
    QDir().mkpath(carpeta(cortadaSinTrozos));
    pruebas::escribir(marcaCorte(cortadaSinTrozos), {});
    capturas->huerfanas = 2;
    auto modelo = crear(conAudio());
    modelo->alAbrir();

    ASSERT_TRUE(modelo->enCurso());
    const Reunion& r = *modelo->enCurso();
    EXPECT_EQ(r.id(), terminada);
    // Stopped but never closed on the server: offered as such, with its microphone length.
    EXPECT_EQ(r.fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{false}}));
    EXPECT_DOUBLE_EQ(r.duracion, 3 * segundosTrozo);
    EXPECT_EQ(r.trozos().size(), 4);
    EXPECT_TRUE(r.pendientesDeSubir().size() == 4);
    // The other cut recordings keep their marks, so they are offered as cut later.
    EXPECT_TRUE(QFile::exists(marcaCorte(vieja)));
    EXPECT_TRUE(QFile::exists(marcaCorte(cortadaSinTrozos)));
    EXPECT_TRUE(grabadora->olvidados.isEmpty());
    EXPECT_EQ(capturas->limpiezas, 1);
    EXPECT_EQ(modelo->aviso(), locf("Se han borrado %lld capturas de una grabación que no terminó.", {2}));
    EXPECT_TRUE(nube->intentosSubir.isEmpty());
    EXPECT_EQ(nube->sondeos, 0);

    // Once that one is dealt with, the next launch offers the older one, still as cut.
    QDir(carpeta(terminada)).removeRecursively();
    auto otro = crear(conAudio());
    otro->alAbrir();
    ASSERT_TRUE(otro->enCurso());
    EXPECT_EQ(otro->enCurso()->id(), vieja);
    EXPECT_EQ(otro->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{true}}));
    EXPECT_FALSE(QFile::exists(marcaCorte(vieja)));
}

TEST_F(Recuperacion, AvisoDeCapturasBorradas) {
    struct Caso {
        int borradas;
        QString aviso;
    } casos[] = {
        {0, QStringLiteral("de antes")},
        {1, loc("Se ha borrado 1 captura de una grabación que no terminó.")},
        {5, locf("Se han borrado %lld capturas de una grabación que no terminó.", {5})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.borradas);
        capturas->huerfanas = c.borradas;
        auto modelo = crear(conAudio());
        modelo->setAviso(QStringLiteral("de antes"));
        modelo->alAbrir();
        EXPECT_EQ(modelo->aviso(), c.aviso);
        EXPECT_FALSE(modelo->enCurso());
    }
}

TEST_F(Recuperacion, SiLaGrabadoraNoArrancaSeOfreceComoTerminada) {
    const QUuid id = escribir({.escrita = haceSegundos(5), .cortada = true});
    grabadora->falloAlEmpezar = FalloCaptura(FalloCaptura::SinPermiso{Permiso::microfono});
    auto modelo = crear(conAudio());
    modelo->alAbrir();
    ASSERT_TRUE(pruebas::esperarQue([&] { return modelo->enCurso() && modelo->enCurso()->fase().tipo() == FaseReunion::Tipo::fallida; }));
    EXPECT_EQ(modelo->enCurso()->id(), id);
    EXPECT_EQ(modelo->enCurso()->fase(), FaseReunion(FaseReunion::Fallida{MotivoFallo::Rescatada{false}}));
    EXPECT_FALSE(QFile::exists(marcaCorte(id)));
    EXPECT_EQ(reanudaciones(id), 1);
    EXPECT_EQ(modelo->aviso(), QString());
    EXPECT_TRUE(notificador->enviados.isEmpty());
    EXPECT_TRUE(nube->intentosSubir.isEmpty());
}

TEST_F(Recuperacion, SiLaReunionCambiaMientrasArrancaSeParaSinMas) {
    escribir({.escrita = haceSegundos(5), .cortada = true});
    auto modelo = crear(conAudio());
    modelo->alAbrir();
    ASSERT_TRUE(modelo->enCurso());
    // The user let it go before the recorder was up.
    modelo->setEnCurso(std::nullopt);
    ASSERT_TRUE(pruebas::esperarQue([&] { return grabadora->estado().es<EstadoGrabadora::Parada>() && grabadora->primerosIndices.size() == 1; }));
    pruebas::esperarQue([] { return false; }, 50ms);
    EXPECT_TRUE(notificador->enviados.isEmpty());
    EXPECT_EQ(modelo->aviso(), QString());
    EXPECT_TRUE(nube->intentosSubir.isEmpty());
}

TEST_F(Recuperacion, SeRetomaLaCerradaSinActaMasRecienteSinDarPorSubidoLoQueNoLoEsta) {
    const QUuid antigua = escribir({.escrita = haceSegundos(90000), .cerrada = true});
    // One system chunk never confirmed: the server held it beyond its maximum, say.
    const QUuid id = QUuid::createUuid();
    escribir({.mic = 2, .sistema = 2, .escrita = haceSegundos(7200), .cerrada = true,
              .subidos = {idTrozo(id, Pista::mic, 0), idTrozo(id, Pista::mic, 1), idTrozo(id, Pista::sistema, 0)}},
             id);
    auto modelo = crear(conAudio());
    modelo->alAbrir();

    ASSERT_TRUE(modelo->enCurso());
    EXPECT_EQ(modelo->enCurso()->id(), id);
    EXPECT_EQ(modelo->enCurso()->fase().tipo(), FaseReunion::Tipo::procesando);
    EXPECT_DOUBLE_EQ(modelo->enCurso()->duracion, 2 * segundosTrozo);
    EXPECT_EQ(modelo->enCurso()->pendientesDeSubir().size(), 1);
    EXPECT_TRUE(modelo->creadas().contains(id));

    ASSERT_TRUE(pruebas::esperarQue([&] { return !modelo->enCurso(); }));
    ASSERT_EQ(modelo->reuniones().size(), 1);
    EXPECT_EQ(modelo->reuniones()[0].id(), id);
    EXPECT_EQ(nube->intentosCrear, 0);
    EXPECT_TRUE(nube->intentosSubir.isEmpty());
    // The uploaded audio went with the notes; the chunk the server never confirmed stays.
    EXPECT_EQ(pruebas::nombresEn(carpeta(id)),
              (QStringList{QStringLiteral("cerrada"), QStringLiteral("lista"), QStringLiteral("sistema-0001.aac")}));
    // The other one waits for a later launch.
    EXPECT_EQ(Rescate::cerradasSinActa(plataforma::CarpetasXdg::trozos(), std::nullopt).size(), 1U);
    EXPECT_TRUE(Rescate::cerradasSinActa(plataforma::CarpetasXdg::trozos(), std::nullopt).contains(antigua));
}

TEST_F(Recuperacion, NadaSeRetomaTrasUnaReanudacionOUnRescate) {
    escribir({.escrita = haceSegundos(90000), .cerrada = true});
    struct Caso {
        const char* que;
        double hace;
        FaseReunion::Tipo fase;
    } casos[] = {{"reanudada", 5, FaseReunion::Tipo::grabando}, {"ofrecida", 9000, FaseReunion::Tipo::fallida}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QUuid id = escribir({.escrita = haceSegundos(c.hace), .cortada = true});
        auto modelo = crear(conAudio());
        modelo->alAbrir();
        ASSERT_TRUE(modelo->enCurso());
        EXPECT_EQ(modelo->enCurso()->id(), id);
        EXPECT_EQ(modelo->enCurso()->fase().tipo(), c.fase);
        pruebas::esperarQue([] { return false; }, 50ms);
        EXPECT_EQ(nube->sondeos, 0);
        modelo.reset();
        grabadora->ponerEstado(EstadoGrabadora::Parada{});
        QDir(carpeta(id)).removeRecursively();
    }
}

TEST_F(Recuperacion, SinAudioGuardadoNoSeToca) {
    escribir({.escrita = haceSegundos(5), .cortada = true});
    Dependencias d = conAudio();
    d.audio.reset();
    capturas->huerfanas = 1;
    auto modelo = crear(d);
    modelo->alAbrir();
    EXPECT_FALSE(modelo->enCurso());
    EXPECT_EQ(capturas->limpiezas, 1);
    EXPECT_EQ(modelo->aviso(), loc("Se ha borrado 1 captura de una grabación que no terminó."));
}

TEST_F(Recuperacion, ElCerebroReintentaLoPendiente) {
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    struct Caso {
        const char* que;
        std::map<QUuid, EstadoCerebro> estados;
        int aparcadas;
        QString aviso;
    } casos[] = {
        {"una sigue pendiente", {{a, EstadoCerebro::Pendiente{}}, {b, EstadoCerebro::PorGuardar{}}}, 3,
         loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.")},
        {"una aparcada", {{a, EstadoCerebro::PorGuardar{}}}, 1,
         loc("Una reunión no se ha guardado sola en tu cerebro: ábrela, elige su entidad y pulsa Guardar.")},
        {"varias aparcadas", {}, 4,
         locf("%lld reuniones no se han guardado solas en tu cerebro: ábrelas, elige su entidad y pulsa Guardar.", {4})},
        {"nada", {}, 0, QStringLiteral("de antes")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        int reintentos = 0;
        CerebroAutomatico cerebro;
        cerebro.reintentar = [&reintentos, estados = c.estados]() -> QCoro::Task<std::map<QUuid, EstadoCerebro>> {
            ++reintentos;
            co_return estados;
        };
        cerebro.aparcadas = [n = c.aparcadas] { return n; };
        cerebro.sinGuardar = [] { return QList<ActaSinGuardar>{}; };
        Dependencias d = conAudio();
        d.cerebro = cerebro;
        auto modelo = crear(d);
        modelo->setAviso(QStringLiteral("de antes"));
        modelo->alAbrir();
        ASSERT_TRUE(pruebas::esperarQue([&] { return reintentos == 1 && modelo->aviso() == c.aviso; }));
        EXPECT_TRUE(modelo->cerebro() == c.estados);
    }
}

}  // namespace
