// The application model's hand-off to the knowledge-base archive, against the real archive queue
// in a temporary home: the node routing script, the zsh archiving worker and the files they leave.
#include "CorroAnselmo/ArchivarEnCerebro.h"
#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroUI/ajustes/ModeloAjustes.h"
#include "CorroUI/cerebro/CerebroActaModelo.h"
#include "CorroUI/textos/Textos.h"
#include "tests/CorroUI/ModeloConCerebro.h"
#include "tests/fixtures/CarpetaSinEscritura.h"
#include "tests/fixtures/ImprimirQt.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;
using pruebas::BancoCerebro;
using pruebas::ModeloCerebro;
using pruebas::notas;

namespace {

// As the program asks it: the user's switch and the knowledge base's folder, at each preparation.
QCoro::Task<bool> activoComoElPrograma(std::shared_ptr<plataforma::Preferencias> preferencias, QString cerebro) {
    co_return ArchivarEnCerebro::activo(*preferencias, cerebro);
}

// A computer without the knowledge base: nothing is prepared, no banner, no notification, no
// card, and the settings' card says the folder is missing. Once the folder is there, with the
// program still running, the next notes are prepared and offered as before.
TEST_F(ModeloCerebro, SinLaCarpetaDelCerebroNadaSePreparaHastaQueAparece) {
    DestinoCerebro destino = banco.destino(true);
    destino.activo = [p = preferencias, g = banco.config.grabadora] { return activoComoElPrograma(p, g); };
    archivo = std::make_shared<ArchivadoCerebro>(std::move(destino));
    cerebro = ArchivadoCerebro::automatico(archivo);
    const QString carpeta = banco.config.grabadora;
    ASSERT_TRUE(QDir().rename(carpeta, carpeta + QStringLiteral(".aparte")));

    auto m = crearConCerebro();
    ModeloAjustes ajustes(*m);
    EXPECT_THAT(ajustes.faltaCerebro().toStdString(), ::testing::HasSubstr(carpeta.toStdString()));
    const QUuid antes = banco.reunion(notas);
    m->setReuniones({corro::Reunion(antes, QStringLiteral("Antes"), reloj.ahora(), 0, FaseReunion::Preparada{}, {}, true)});
    m->archivarEnCerebro(antes);
    ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, antes) != EstadoCerebro(EstadoCerebro::Preparando{}); }));
    EXPECT_EQ(cacheado(*m, antes), EstadoCerebro(EstadoCerebro::Apagado{}));
    m->reintentarCerebro();
    pruebas::esperarQue([] { return false; }, 200ms);
    EXPECT_TRUE(m->aviso().isEmpty());
    EXPECT_TRUE(notificador->enviados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(acta(antes)));
    EXPECT_EQ(banco.pedidas, 0);

    ASSERT_TRUE(QDir().rename(carpeta + QStringLiteral(".aparte"), carpeta));
    EXPECT_EQ(ajustes.faltaCerebro(), QString());
    const QUuid despues = banco.reunion(notas);
    m->setReuniones({corro::Reunion(despues, QStringLiteral("Después"), reloj.ahora(), 0, FaseReunion::Preparada{}, {}, true)});
    m->archivarEnCerebro(despues);
    ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, despues) == EstadoCerebro(EstadoCerebro::PorGuardar{}); }));
    EXPECT_TRUE(QFileInfo::exists(acta(despues)));
    EXPECT_EQ(notificador->enviados.size(), 1);
    EXPECT_TRUE(m->aviso().isEmpty());
}

TEST_F(ModeloCerebro, LasNotasListasSePreparanYPidenElegirEntidad) {
    const QString sinPreparar = loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.");
    struct Caso {
        const char* que;
        QByteArray veredicto;  // empty: the routing script leaves none
        QString markdown;
        bool servidorCaido;
        bool activo;
        EstadoCerebro estado;
        QString cuerpo;  // empty: no notification
        QString aviso;
    } casos[] = {
        {"entidad y proyecto", R"({"entity":"Acme Ibérica","project":"Web <b>2</b>"})", notas, false, true,
         EstadoCerebro::PorGuardar{}, locf("Sugerido: %@", {QStringLiteral("Acme Ibérica")}), {}},
        {"el enrutado no propone nada", {}, notas, false, true, EstadoCerebro::PorGuardar{},
         loc("Sin entidad sugerida: elígela tú."), {}},
        {"el servidor no responde", {}, notas, true, true, EstadoCerebro::Pendiente{}, {},
         sinPreparar + u' ' + loc("No he podido traer el acta del servidor: mira la conexión.")},
        {"sin voz", {}, QStringLiteral("# Grabación sin voz reconocible\n"), false, true, EstadoCerebro::SinVoz{}, {}, {}},
        {"archivo apagado", {}, notas, false, false, EstadoCerebro::Apagado{}, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        if (caso.veredicto.isEmpty()) {
            QFile::remove(banco.pipeline() + QStringLiteral("/veredicto.json"));
        } else {
            banco.ponerVeredicto(caso.veredicto);
        }
        banco.servidorCaido = caso.servidorCaido;
        banco.activo = caso.activo;
        notificador->enviados.clear();
        auto m = crearConCerebro();
        const QUuid id = banco.reunion(caso.markdown);
        m->setReuniones({corro::Reunion(id, QStringLiteral("Plan <i>Q3</i>"), reloj.ahora(), 0, FaseReunion::Preparada{}, {}, true)});

        QList<EstadoCerebro> vistos;
        QObject::connect(m.get(), &AppModel::cerebroChanged, [&] { vistos << cacheado(*m, id); });
        m->archivarEnCerebro(id);
        ASSERT_TRUE(pruebas::esperarQue([&] { return vistos.size() == 2; }));
        EXPECT_EQ(vistos.first(), EstadoCerebro(EstadoCerebro::Preparando{}));

        EXPECT_EQ(cacheado(*m, id), caso.estado);
        EXPECT_EQ(m->aviso(), caso.aviso);
        if (caso.cuerpo.isEmpty()) {
            EXPECT_TRUE(notificador->enviados.isEmpty());
        } else {
            ASSERT_EQ(notificador->enviados.size(), 1);
            const AvisoSistema& aviso = notificador->enviados.first();
            EXPECT_EQ(aviso.id, QStringLiteral("cerebro-elegir-") + textoId(id));
            EXPECT_EQ(aviso.titulo, locf("Elige dónde guardar «%@» en tu cerebro", {QStringLiteral("Plan <i>Q3</i>")}));
            EXPECT_EQ(aviso.cuerpo, caso.cuerpo);
            EXPECT_EQ(aviso.reunion, id);
            EXPECT_FALSE(aviso.conTerminar);
        }
    }
}

TEST_F(ModeloCerebro, SinElArchivoNoHayNadaQueGuardarNiAvisar) {
    auto m = crearConCerebro(false);
    const QUuid id = banco.reunion(notas);
    m->archivarEnCerebro(id);
    m->mirarCerebro(id);
    m->refrescarCerebro({id});
    pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));
    m->marcarGuardadaEnCerebro(id);
    m->reintentarCerebro();
    pruebas::esperarQue([] { return false; }, 100ms);
    EXPECT_TRUE(m->cerebro().empty());
    EXPECT_TRUE(m->aviso().isEmpty());
    EXPECT_TRUE(notificador->enviados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(banco.config.carpeta));
}

TEST_F(ModeloCerebro, GuardarSigueElTrabajoDelArchivadorHastaElFinalYLoAvisa) {
    struct Caso {
        const char* que;
        QString entidad;
        bool confirmada;
        bool aparcar;
        EstadoCerebro final;
        QString titulo;
        const char* origen;  // how the job says its entity was chosen
    } casos[] = {
        {"entidad elegida", QStringLiteral("acme"), true, false, EstadoCerebro::Archivada{},
         locf("Guardada en %@", {QStringLiteral("Acme Ibérica")}), "manual"},
        {"automática", EntidadCerebro::automatico, false, false, EstadoCerebro::Archivada{},
         loc("Guardada en tu cerebro"), "auto"},
        {"fuera de la lista", QStringLiteral("zzz"), true, false, EstadoCerebro::Archivada{},
         locf("Guardada en %@", {QStringLiteral("zzz")}), "auto"},
        {"el archivador la aparca", QStringLiteral("acme"), true, true,
         EstadoCerebro::Aparcada{QStringLiteral("no estoy seguro")}, loc("Aparcada: elige su entidad"), "manual"},
    };
    archivarEnLaPrimeraRonda();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        const QString aparcar = banco.trabajador() + QStringLiteral("/aparcar");
        if (caso.aparcar) {
            BancoCerebro::escribir(aparcar, "");
        } else {
            QFile::remove(aparcar);
        }
        notificador->enviados.clear();
        rondas->esperas.clear();
        auto m = crearConCerebro();
        const QUuid id = preparada(*m);
        ASSERT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::PorGuardar{}));
        notificador->enviados.clear();
        const int lanzados = banco.lanzamientos;

        QList<EstadoCerebro> vistos;
        QObject::connect(m.get(), &AppModel::cerebroChanged, [&] { vistos << cacheado(*m, id); });
        pruebas::esperar(m->guardarEnCerebro(id, caso.entidad, caso.confirmada));

        EXPECT_EQ(banco.lanzamientos - lanzados, 1);
        EXPECT_EQ(vistos.first(), EstadoCerebro(EstadoCerebro::EnCola{}));
        EXPECT_EQ(cacheado(*m, id), caso.final);
        EXPECT_EQ(rondas->esperas, std::vector<std::chrono::milliseconds>{5000ms});
        ASSERT_EQ(notificador->enviados.size(), 1);
        EXPECT_EQ(notificador->enviados.first(),
                  (AvisoSistema{QStringLiteral("cerebro-fin-") + textoId(id), caso.titulo,
                                QStringLiteral("Revisión semanal"), id, false}));
        // What the worker got says what the user chose.
        const QString enDone = caso.aparcar ? banco.config.outbox + QStringLiteral("/failed/") + base(id) +
                                                  QStringLiteral(".needs-confirmation.json")
                                            : hecho(id);
        const QJsonObject trabajo = QJsonDocument::fromJson(BancoCerebro::leer(enDone)).object();
        EXPECT_EQ(trabajo.value(QStringLiteral("entidad_origen")).toString(), QLatin1String(caso.origen));
    }
}

TEST_F(ModeloCerebro, ElSeguimientoLeeCadaCincoSegundosHastaSesentaVeces) {
    struct Caso {
        const char* que;
        int rondaArchivada;  // 0: the worker never finishes
        size_t esperas;
        EstadoCerebro final;
        bool avisa;
    } casos[] = {
        {"archivada en la tercera ronda", 3, 3, EstadoCerebro::Archivada{}, true},
        {"sigue en cola tras sesenta rondas", 0, 60, EstadoCerebro::EnCola{}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        QFile::remove(banco.config.archivador());  // no worker: the test plays its part
        rondas->esperas.clear();
        notificador->enviados.clear();
        auto m = crearConCerebro();
        const QUuid id = preparada(*m);
        notificador->enviados.clear();
        rondas->alDormir = [&](int ronda) {
            if (ronda == caso.rondaArchivada) archivarJob(id);
        };
        const int antes = lecturas;

        pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));

        EXPECT_EQ(rondas->esperas, std::vector<std::chrono::milliseconds>(caso.esperas, 5000ms));
        EXPECT_EQ(lecturas - antes, int(caso.esperas));
        EXPECT_EQ(cacheado(*m, id), caso.final);
        EXPECT_EQ(notificador->enviados.size(), caso.avisa ? 1 : 0);
    }
}

TEST_F(ModeloCerebro, UnGuardadoQueYaTerminaOFallaNoSeSigue) {
    enum Antes { marcadaAMano, sinEntidades };
    struct Caso {
        const char* que;
        Antes antes;
        EstadoCerebro final;
        bool avisa;
    } casos[] = {
        {"ya guardada a mano", marcadaAMano, EstadoCerebro::Archivada{}, true},
        {"no se puede encolar", sinEntidades, EstadoCerebro::Pendiente{}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        QFile::remove(banco.config.archivador());
        rondas->esperas.clear();
        notificador->enviados.clear();
        auto m = crearConCerebro();
        const QUuid id = preparada(*m);
        notificador->enviados.clear();
        if (caso.antes == marcadaAMano) archivo->marcarGuardada(id, reloj.ahora());
        if (caso.antes == sinEntidades) banco.ponerEntidades("[]");

        pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));

        EXPECT_TRUE(rondas->esperas.empty());
        EXPECT_EQ(cacheado(*m, id), caso.final);
        ASSERT_EQ(notificador->enviados.size(), caso.avisa ? 1 : 0);
        if (caso.avisa) {
            EXPECT_EQ(notificador->enviados.first().titulo, locf("Guardada en %@", {QStringLiteral("Acme Ibérica")}));
        }
        banco.ponerEntidades(R"([{"id":"acme","name":"Acme Ibérica"}])");
    }
}

TEST_F(ModeloCerebro, UnSegundoGuardadoArchivadoNoAvisaOtraVez) {
    archivarEnLaPrimeraRonda();
    auto m = crearConCerebro();
    const QUuid id = preparada(*m);
    pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));
    ASSERT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::Archivada{}));
    EXPECT_EQ(rondas->esperas, std::vector<std::chrono::milliseconds>{5000ms});
    // The earlier record goes aside, so the second save is followed until the worker is done again.
    rondas->esperas.clear();
    pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("nube"), true));
    EXPECT_EQ(rondas->esperas, std::vector<std::chrono::milliseconds>{5000ms});
    EXPECT_EQ(QJsonDocument::fromJson(BancoCerebro::leer(hecho(id))).object().value(QStringLiteral("entity_hint_id")).toString(),
              QStringLiteral("nube"));
    EXPECT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::Archivada{}));
    const auto fin = std::count_if(notificador->enviados.cbegin(), notificador->enviados.cend(),
                                   [](const AvisoSistema& a) { return a.id.startsWith(QStringLiteral("cerebro-fin-")); });
    EXPECT_EQ(fin, 1);
}

TEST_F(ModeloCerebro, MarcarAManoLaDaPorGuardada) {
    struct Caso {
        const char* que;
        bool conMarca;
        bool marcaImposible;
        EstadoCerebro estado;
        QString aviso;
    } casos[] = {
        {"marcada", true, false, EstadoCerebro::Archivada{}, {}},
        {"no se puede escribir la marca", true, true, EstadoCerebro::Pendiente{},
         loc("No he podido marcarla como guardada. Vuelve a probar.")},
        {"sin la operación", false, false, EstadoCerebro::PorGuardar{}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        cerebro = ArchivadoCerebro::automatico(archivo);
        if (!caso.conMarca) cerebro.marcarGuardada = nullptr;
        auto m = crearConCerebro();
        const QUuid id = preparada(*m);
        const QString marca = banco.config.carpeta + u'/' + base(id) + QStringLiteral(".guardada.json");
        if (caso.marcaImposible) {
            // A file where the archive's folder goes: nothing can be written there.
            QDir(banco.config.carpeta).removeRecursively();
            BancoCerebro::escribir(banco.config.carpeta, "");
        }

        m->marcarGuardadaEnCerebro(id);

        EXPECT_EQ(cacheado(*m, id), caso.estado);
        EXPECT_EQ(m->aviso(), caso.aviso);
        EXPECT_EQ(QFileInfo(marca).isFile(), caso.conMarca && !caso.marcaImposible);
        if (caso.marcaImposible) QFile::remove(banco.config.carpeta);
    }
}

TEST_F(ModeloCerebro, MirarYRefrescarLeenLosFicherosSoloCuandoHaceFalta) {
    auto m = crearConCerebro();
    const QUuid sinFicheros = QUuid::createUuid();
    m->mirarCerebro(sinFicheros);
    EXPECT_EQ(m->cerebro().count(sinFicheros), 0u);
    // Prepared since: the next look reads the files again, and the one after reads nothing.
    BancoCerebro::escribir(acta(sinFicheros), notas.toUtf8());
    m->mirarCerebro(sinFicheros);
    EXPECT_EQ(cacheado(*m, sinFicheros), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    const int leidas = lecturas;
    m->mirarCerebro(sinFicheros);
    EXPECT_EQ(lecturas, leidas);

    // The recent list reads again what waits for a choice, and leaves a parked note alone.
    const QUuid aparcada = QUuid::createUuid();
    const QString failed = banco.config.outbox + QStringLiteral("/failed/") + base(aparcada);
    BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.json"), "{}");
    BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.reason.json"), R"({"reason":"dudo"})");
    m->mirarCerebro(aparcada);
    archivo->marcarGuardada(sinFicheros, reloj.ahora());
    archivo->marcarGuardada(aparcada, reloj.ahora());
    int avisos = 0;
    QObject::connect(m.get(), &AppModel::cerebroChanged, [&] { ++avisos; });
    m->refrescarCerebro({aparcada, sinFicheros, QUuid::createUuid()});
    EXPECT_EQ(cacheado(*m, sinFicheros), EstadoCerebro(EstadoCerebro::Archivada{}));
    EXPECT_EQ(cacheado(*m, aparcada), EstadoCerebro(EstadoCerebro::Aparcada{QStringLiteral("dudo")}));
    EXPECT_EQ(avisos, 1);
}

TEST_F(ModeloCerebro, AlAbrirReintentaYVuelveALaListaLoPreparado) {
    const QString sinPreparar = loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.");
    // An earlier run: two meetings prepared and forgotten by the list, one prepared and listed,
    // one whose preparation failed.
    const QUuid vieja = banco.reunion(QStringLiteral("# Vieja\n"));
    const QUuid nueva = banco.reunion(QStringLiteral("# Nueva\n"));
    const QUuid listada = banco.reunion(notas);
    const QUuid fallida = banco.reunion(QStringLiteral("# Fallida\n"));
    for (const QUuid& id : {vieja, nueva, listada}) {
        ASSERT_EQ(pruebas::esperar(archivo->actaLista(id)), EstadoCerebro(EstadoCerebro::PorGuardar{}));
        QThread::msleep(20);  // distinct creation dates where the file system keeps them
    }
    archivo->marcarGuardada(nueva, reloj.ahora());
    banco.servidorCaido = true;
    ASSERT_EQ(pruebas::esperar(archivo->actaLista(fallida)), EstadoCerebro(EstadoCerebro::Pendiente{}));

    struct Caso {
        const char* que;
        bool servidorCaido;
        bool dentro;
        EstadoCerebro fallida;
        QString aviso;
        int listadas;
    } casos[] = {
        // The same failure as in the earlier run, whose banner told it then: none again.
        {"el servidor sigue caído", true, true, EstadoCerebro::Pendiente{}, {}, 3},
        {"sin nadie dentro", false, false, EstadoCerebro::PorGuardar{}, {}, 1},
        {"reintento logrado", false, true, EstadoCerebro::PorGuardar{}, {}, 4},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        banco.servidorCaido = caso.servidorCaido;
        if (!caso.dentro) cuenta->salir();
        if (caso.dentro) pruebas::esperar(cuenta->entrarConCodigo(QStringLiteral("ana@example.com"), {}));
        preferencias->quitar(QLatin1String(AppModel::claveReuniones));
        auto m = crearConCerebro();
        m->recordarReunionesDeEsteOrdenador();
        m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, listada)});

        m->reintentarCerebro();
        ASSERT_TRUE(pruebas::esperarQue([&] { return m->cerebro().count(fallida) && m->cerebro().count(listada); }));

        EXPECT_EQ(cacheado(*m, fallida), caso.fallida);
        EXPECT_EQ(cacheado(*m, vieja), EstadoCerebro(EstadoCerebro::PorGuardar{}));
        EXPECT_EQ(cacheado(*m, nueva), EstadoCerebro(EstadoCerebro::Archivada{}));
        EXPECT_EQ(m->aviso(), caso.aviso);
        ASSERT_EQ(m->reuniones().size(), caso.listadas);
        for (const corro::Reunion& r : m->reuniones()) {
            if (r.id() == listada) continue;
            EXPECT_EQ(r.fase(), FaseReunion(FaseReunion::Lista{}));
            EXPECT_EQ(r.duracion, 0);
            EXPECT_TRUE(r.trozos().isEmpty());
            const QList<ActaSinGuardar> preparadas = archivo->preparadas();
            const auto enDisco = std::find_if(preparadas.cbegin(), preparadas.cend(),
                                              [&](const ActaSinGuardar& a) { return a.id == r.id(); });
            ASSERT_NE(enDisco, preparadas.cend());
            EXPECT_EQ(r.inicio, enDisco->fecha);
            EXPECT_EQ(r.titulo, enDisco->titulo);
        }
        EXPECT_TRUE(std::is_sorted(m->reuniones().cbegin(), m->reuniones().cend(),
                                   [](const corro::Reunion& a, const corro::Reunion& b) { return a.inicio > b.inicio; }));
    }
}

// A knowledge base without its list of entities: the banner names the missing file and what to do
// once, not again at the next launch while nothing changed, and again when the cause changes;
// the settings' card says it as long as it stands; every attempt is in the diagnostic log.
TEST_F(ModeloCerebro, UnFalloDiceSuCausaUnaVezYQuedaEnLosAjustesYElDiagnostico) {
    const QString sinPreparar = loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.");
    const QByteArray entidades = BancoCerebro::leer(banco.config.entidades());
    QFile::remove(banco.config.entidades());
    const QString ruta = QStringLiteral("~") + banco.config.entidades().mid(plataforma::CarpetasXdg::inicio().size());
    const QString falta = sinPreparar + u' ' + locf("Falta %@: pon ahí la lista de entidades de tu cerebro.", {ruta});
    const QUuid id = banco.reunion(notas);
    const auto lineas = [&] {
        QFile f(Diagnostico::fichero());
        const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        return texto.count(QStringLiteral("cerebro: el acta de ") + textoId(id) + QStringLiteral(" no se ha preparado: "));
    };
    const auto lanzamiento = [&](const QString& aviso, int intentos) {
        auto m = crearConCerebro();
        m->reintentarCerebro();
        EXPECT_TRUE(pruebas::esperarQue([&] { return lineas() == intentos; })) << lineas();
        EXPECT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::Pendiente{}));
        EXPECT_EQ(m->aviso(), aviso);
        return ModeloAjustes(*m).falloCerebro();
    };
    {
        auto m = crearConCerebro();
        m->setReuniones({corro::Reunion(id, QStringLiteral("Plan"), reloj.ahora(), 0, FaseReunion::Preparada{}, {}, true)});
        m->archivarEnCerebro(id);
        ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::Pendiente{}); }));
        EXPECT_EQ(m->aviso(), falta);
        EXPECT_EQ(ModeloAjustes(*m).falloCerebro(), falta);
    }
    EXPECT_EQ(lineas(), 1);
    EXPECT_EQ(lanzamiento({}, 2), falta);
    EXPECT_EQ(lanzamiento({}, 3), falta);

    banco.ponerEntidades("[]");
    const QString ilegible =
        sinPreparar + u' ' + locf("%@ no tiene una lista de entidades que pueda leer: corrígela.", {ruta});
    EXPECT_EQ(lanzamiento(ilegible, 4), ilegible);

    banco.ponerEntidades(entidades);
    auto m = crearConCerebro();
    m->reintentarCerebro();
    ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::PorGuardar{}); }));
    EXPECT_TRUE(m->aviso().isEmpty());
    EXPECT_TRUE(ModeloAjustes(*m).falloCerebro().isEmpty());
    EXPECT_EQ(lineas(), 4);
}

// A working folder that cannot be written is a failure like the others: the banner says why and
// what to do once, the note's card and the settings' card say it as long as it stands, every
// attempt is in the diagnostic log, and each launch tries the meeting again, although nothing
// could be written in that folder. Once it can be written, the next launch prepares the meeting.
TEST_F(ModeloCerebro, UnaCarpetaQueNoSePuedeEscribirLoDiceYSeReintentaAlAbrir) {
    using pruebas::CarpetaSinEscritura;
    const QString sinPreparar = loc("No he podido preparar el acta para tu cerebro. Lo vuelvo a intentar al abrir la app.");
    const QString todavia = loc("Todavía no está preparada. Lo vuelvo a intentar al abrir la app.");
    const QString escritura = loc("No he podido escribir en la carpeta de tu cerebro (%@): mira que quede sitio y que puedas escribir en ella.");
    const QString antesDeLaCausa = escritura.left(escritura.indexOf(QStringLiteral("%@")));
    for (const CarpetaSinEscritura::Forma forma : CarpetaSinEscritura::formas) {
        SCOPED_TRACE(CarpetaSinEscritura::nombre(forma));
        const QUuid id = banco.reunion(notas);
        CarpetaSinEscritura carpeta(banco.config.carpeta, forma);
        if (!carpeta.rotaOAvisa()) {
            EXPECT_NE(forma, CarpetaSinEscritura::Forma::ficheroEnSuLugar);
            continue;
        }
        const auto lineas = [&] {
            QFile f(Diagnostico::fichero());
            const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            return texto.count(QStringLiteral("cerebro: el acta de ") + textoId(id) +
                               QStringLiteral(" no se ha preparado: escritura ("));
        };
        QString aviso;
        {
            auto m = crearConCerebro();
            m->setReuniones({corro::Reunion(id, QStringLiteral("Plan"), reloj.ahora(), 0, FaseReunion::Preparada{}, {}, true)});
            m->archivarEnCerebro(id);
            ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::Pendiente{}); }));
            aviso = m->aviso();
            EXPECT_TRUE(aviso.startsWith(sinPreparar + u' ' + antesDeLaCausa)) << aviso.toStdString();
            EXPECT_TRUE(aviso.contains(banco.config.carpeta)) << aviso.toStdString();
            EXPECT_EQ(ModeloAjustes(*m).falloCerebro(), aviso);
            const CerebroActaModelo tarjeta(m.get(), id);
            EXPECT_EQ(tarjeta.texto(), todavia + aviso.mid(sinPreparar.size()));
            EXPECT_EQ(lineas(), 1);
        }
        for (const int lanzamiento : {2, 3}) {
            SCOPED_TRACE(lanzamiento);
            const int pedidas = banco.pedidas;
            auto m = crearConCerebro();
            m->reintentarCerebro();
            ASSERT_TRUE(pruebas::esperarQue([&] { return lineas() == lanzamiento; })) << lineas();
            EXPECT_EQ(banco.pedidas, pedidas + 1);
            EXPECT_EQ(cacheado(*m, id), EstadoCerebro(EstadoCerebro::Pendiente{}));
            EXPECT_TRUE(m->aviso().isEmpty()) << m->aviso().toStdString();
            EXPECT_EQ(ModeloAjustes(*m).falloCerebro(), aviso);
            EXPECT_EQ(CerebroActaModelo(m.get(), id).texto(), todavia + aviso.mid(sinPreparar.size()));
        }

        carpeta.arreglar();
        auto m = crearConCerebro();
        m->reintentarCerebro();
        ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::PorGuardar{}); }));
        EXPECT_TRUE(m->aviso().isEmpty());
        EXPECT_TRUE(ModeloAjustes(*m).falloCerebro().isEmpty());
        EXPECT_EQ(lineas(), 3);
    }
}

TEST_F(ModeloCerebro, TrasCerrarSesionLasReunionesNoVuelvenAlAbrir) {
    {
        auto m = crearConCerebro();
        m->recordarReunionesDeEsteOrdenador();
        preparada(*m);
        ASSERT_EQ(m->reuniones().size(), 1);
        m->cerrarSesion();
    }
    auto m = crearConCerebro();
    m->recordarReunionesDeEsteOrdenador();
    m->reintentarCerebro();
    ASSERT_TRUE(pruebas::esperarQue([&] { return !m->cerebro().empty(); }));
    EXPECT_TRUE(m->reuniones().isEmpty());
    EXPECT_TRUE(preferencias->valor(QLatin1String(AppModel::claveReuniones)).toArray().isEmpty());
}

TEST_F(ModeloCerebro, UnaReunionBorradaDejaDeSeguirseYNoAvisa) {
    enum Cuando { preparando, guardando, siguiendo };
    struct Caso {
        const char* que;
        Cuando cuando;
    } casos[] = {{"mientras se prepara", preparando}, {"mientras se encola", guardando}, {"mientras se sigue", siguiendo}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        QFile::remove(banco.config.archivador());
        notificador->enviados.clear();
        rondas->esperas.clear();
        rondas->alDormir = nullptr;
        auto m = crearConCerebro();
        const QUuid id = banco.reunion(notas);
        m->setReuniones({pruebas::reunionEn(FaseReunion::Lista{}, id)});
        auto borrar = [&] { EXPECT_TRUE(pruebas::esperar(m->borrarReunion(id))); };
        const int pedidas = banco.pedidas;

        if (caso.cuando == preparando) {
            banco.puerta.cerrada = true;
            m->archivarEnCerebro(id);
            ASSERT_TRUE(pruebas::esperarQue([&] { return banco.pedidas == pedidas + 1; }));
            borrar();
            banco.puerta.abrir();
            pruebas::esperarQue([] { return false; }, 200ms);
        } else {
            m->archivarEnCerebro(id);
            ASSERT_TRUE(pruebas::esperarQue([&] { return cacheado(*m, id) == EstadoCerebro(EstadoCerebro::PorGuardar{}); }));
            notificador->enviados.clear();
            if (caso.cuando == guardando) {
                banco.puerta.cerrada = true;
                auto guardado = m->guardarEnCerebro(id, QStringLiteral("acme"), true);
                ASSERT_TRUE(pruebas::esperarQue([&] { return banco.pedidas == pedidas + 2; }));
                borrar();
                banco.puerta.abrir();
                pruebas::esperar(std::move(guardado));
            } else {
                // The worker finishes at the third round, after the meeting was deleted at the second.
                rondas->alDormir = [&](int ronda) {
                    if (ronda == 2) borrar();
                    if (ronda == 3) archivarJob(id);
                };
                pruebas::esperar(m->guardarEnCerebro(id, QStringLiteral("acme"), true));
                EXPECT_EQ(rondas->esperas.size(), 2u);
            }
        }
        EXPECT_EQ(m->cerebro().count(id), 0u);
        EXPECT_TRUE(notificador->enviados.isEmpty());
        EXPECT_TRUE(m->aviso().isEmpty());
        banco.puerta.cerrada = false;
    }
}

}  // namespace
