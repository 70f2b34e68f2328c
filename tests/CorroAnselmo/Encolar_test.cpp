#include "CorroAnselmo/ArchivadoCerebro.h"
#include "CorroAnselmo/DestinoCerebro.h"
#include "CorroAnselmo/ErrorDestinoCerebro.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "tests/fixtures/BancoCerebro.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/Modo.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <gmock/gmock.h>

using namespace corro;
using namespace std::chrono_literals;
using pruebas::BancoCerebro;
using pruebas::esperar;

namespace {

using Tipo = ErrorDestinoCerebro::Tipo;
const QString notas = QStringLiteral("Preámbulo\n# Revisión semanal\n\nAcuerdos.\n");

QJsonObject objeto(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// A meeting prepared in the bank's home, with the routing verdict `veredicto` (none: no verdict).
struct Preparada {
    QUuid id;
    QString base;
    DestinoCerebro::Rutas rutas;
    QString job;
};

Preparada preparar(BancoCerebro& banco, DestinoCerebro& destino, const char* veredicto) {
    const QUuid id = banco.reunion(notas);
    const QString base = DestinoCerebro::base(id);
    const auto rutas = destino.rutas(base);
    BancoCerebro::escribir(rutas.acta, notas.toUtf8());
    BancoCerebro::escribir(rutas.transcripcion, "A: hola");
    if (veredicto) BancoCerebro::escribir(rutas.routing, veredicto);
    return Preparada{id, base, rutas, banco.config.outbox + u'/' + base + QStringLiteral(".json")};
}

std::optional<ErrorDestinoCerebro> falloAlEncolar(DestinoCerebro& destino, QUuid id, std::optional<QString> entidad) {
    try {
        esperar(destino.encolar(id, std::move(entidad), false));
    } catch (const ErrorDestinoCerebro& error) {
        return error;
    }
    return std::nullopt;
}

TEST(Encolar, EscribeElJobExactoYLanzaAlTrabajador) {
    BancoCerebro banco;
    DestinoCerebro destino = banco.destino();
    const auto p = preparar(banco, destino, R"({"entity":"Acme Ibérica","project":"Web","confidence":" Medium\n",
        "acta_truncada":true,"atribucion_metodo":"pista_unica","atribucion_pista":"","atribucion_trozos":3,
        "senal_dura":{"resultado":"coincide","entidad":"acme iberica","padron":"p1","extra":"x"}})");

    const DestinoCerebro::Entrega entrega = esperar(destino.encolar(p.id, QStringLiteral("acme"), true));

    EXPECT_EQ(entrega, (DestinoCerebro::Entrega{p.job, p.rutas.acta, p.rutas.transcripcion,
                                                QStringLiteral("Acme Ibérica"), true}));
    EXPECT_EQ(banco.lanzamientos, 1);
    const QByteArray bytes = BancoCerebro::leer(p.job);
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_TRUE(bytes.contains("\n    \""));  // pretty-printed
    EXPECT_EQ(pruebas::modo(p.job), 0600U);
    QJsonObject esperado = objeto(R"({
        "entity_hint_id": "acme", "entity_hint_name": "Acme Ibérica", "auto_route": false,
        "suggested_project": "Web", "suggested_entity": "Acme Ibérica",
        "routing_failed": false, "acta_truncada": true,
        "title": "Revisión semanal", "source_type": "meeting", "created_at": "2025-03-04T09:05:03Z",
        "atribucion_metodo": "pista_unica", "atribucion_pista": "",
        "confidence": "medium", "entidad_origen": "preseleccion",
        "senal_dura": {"resultado": "coincide", "entidad": "acme iberica", "padron": "p1"}
    })");
    esperado.insert(QStringLiteral("id"), p.base);
    esperado.insert(QStringLiteral("clean_path"), p.rutas.acta);
    esperado.insert(QStringLiteral("acta_path"), p.rutas.acta);
    EXPECT_EQ(QJsonDocument::fromJson(bytes).object(), esperado);
}

TEST(Encolar, LaEntidadDelJobSegunLaEleccion) {
    struct Caso {
        const char* nombre;
        QByteArray entidades;  // empty: the bank's list
        const char* veredicto;
        std::optional<QString> entidad;
        bool confirmada;
        const char* id;
        const char* origen;
        bool fallido;
    } casos[] = {
        {"auto sin entrada propia", "", R"({"entity":"Acme Ibérica"})", QStringLiteral("auto"), true, "auto", "auto", false},
        {"auto con entrada propia", R"([{"id":"acme","name":"Acme Ibérica"},{"id":"auto","name":"Seso decide"}])",
         R"({"entity":"Acme Ibérica"})", QStringLiteral("auto"), false, "auto", "auto", false},
        {"id desconocida", "", R"({"entity":"Acme Ibérica"})", QStringLiteral("globex"), true, "auto", "auto", false},
        {"sin elección decide el routing", "", R"({"entity":"Acme Ibérica"})", std::nullopt, true, "acme",
         "preseleccion", false},
        {"confirmada sin señal", "", R"({"entity":"Acme Ibérica"})", QStringLiteral("acme"), true, "acme", "manual", false},
        {"confirmada cuando los nombres ya la respaldan", "",
         R"({"entity":"Acme Ibérica","senal_dura":{"resultado":"coincide","entidad":"Acme Ibérica"}})",
         QStringLiteral("acme"), true, "acme", "preseleccion", false},
        {"otra que la sugerida", "", R"({"entity":"Acme Ibérica"})", QStringLiteral("nube"), false, "nube", "manual", false},
        {"un veredicto que es una lista", "", R"([{"entity":"Acme Ibérica"}])", QStringLiteral("acme"), false, "acme",
         "manual", true},
        {"sin veredicto", "", nullptr, QStringLiteral("nube"), false, "nube", "manual", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        if (!caso.entidades.isEmpty()) banco.ponerEntidades(caso.entidades);
        DestinoCerebro destino = banco.destino();
        const auto p = preparar(banco, destino, caso.veredicto);

        esperar(destino.encolar(p.id, caso.entidad, caso.confirmada));

        const QJsonObject job = objeto(BancoCerebro::leer(p.job));
        EXPECT_EQ(job.value(QStringLiteral("entity_hint_id")).toString(), QString::fromUtf8(caso.id));
        EXPECT_EQ(job.value(QStringLiteral("entidad_origen")).toString(), QString::fromUtf8(caso.origen));
        EXPECT_EQ(job.value(QStringLiteral("auto_route")).toBool(), QByteArray(caso.id) == "auto");
        EXPECT_EQ(job.value(QStringLiteral("routing_failed")).toBool(), caso.fallido);
    }
}

TEST(Encolar, LasNotasDelServidorRenuevanLasPreparadasSinResucitarlas) {
    struct Caso {
        const char* nombre;
        bool caido;
        QString enServidor;
        QString titulo;
    } casos[] = {
        {"servidor caído: las preparadas", true, QString(), QStringLiteral("Revisión semanal")},
        {"editadas en el servidor", false, QStringLiteral("# Revisión corregida\n"), QStringLiteral("Revisión corregida")},
        {"sin voz no pisan las preparadas", false, QStringLiteral("# Grabación sin voz reconocible\n"),
         QStringLiteral("Revisión semanal")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        DestinoCerebro destino = banco.destino();
        const auto p = preparar(banco, destino, nullptr);
        banco.servidorCaido = caso.caido;
        if (!caso.caido) banco.servidor[p.id].first.markdown = caso.enServidor;

        esperar(destino.encolar(p.id, QStringLiteral("acme"), false));

        EXPECT_EQ(BancoCerebro::leer(p.rutas.acta), caso.caido || caso.titulo == u"Revisión semanal"
                                                        ? notas.toUtf8()
                                                        : caso.enServidor.toUtf8());
        EXPECT_EQ(objeto(BancoCerebro::leer(p.job)).value(QStringLiteral("title")).toString(), caso.titulo);
    }

}

// A meeting whose files were never prepared takes the server's notes, when the server has them.
TEST(Encolar, SinPrepararValenLasNotasDelServidor) {
    struct Caso {
        const char* nombre;
        bool caido;
        bool olvidada;
        bool encolada;
    } casos[] = {
        {"servidor en línea", false, false, true},
        {"servidor caído", true, false, false},
        {"reunión olvidada mientras tanto", false, true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        DestinoCerebro destino = banco.destino();
        QDir().mkpath(banco.config.carpeta);
        const QUuid id = banco.reunion(notas);
        banco.servidorCaido = caso.caido;
        const QString acta = destino.rutas(DestinoCerebro::base(id)).acta;

        std::optional<ErrorDestinoCerebro> fallo;
        bool cancelada = false;
        try {
            esperar(destino.encolar(id, QStringLiteral("acme"), false, [&caso] { return caso.olvidada; }));
        } catch (const ErrorDestinoCerebro& error) {
            fallo = error;
        } catch (const TareaCancelada&) {
            cancelada = true;
        }
        EXPECT_EQ(cancelada, caso.olvidada);
        EXPECT_EQ(fallo.has_value(), caso.caido);
        if (fallo) {
            EXPECT_EQ(*fallo, ErrorDestinoCerebro(Tipo::sinPreparar));
        }
        EXPECT_EQ(QFileInfo::exists(acta), caso.encolada);
        if (caso.encolada) {
            EXPECT_EQ(BancoCerebro::leer(acta), notas.toUtf8());
        }
        EXPECT_EQ(QFileInfo::exists(banco.config.outbox), caso.encolada);
        EXPECT_EQ(banco.lanzamientos, caso.encolada ? 1 : 0);
    }
}

TEST(Encolar, SinListaDeEntidadesNoSeEscribeNada) {
    BancoCerebro banco;
    DestinoCerebro destino = banco.destino();
    const auto p = preparar(banco, destino, nullptr);
    banco.ponerEntidades("{}");
    EXPECT_EQ(falloAlEncolar(destino, p.id, QStringLiteral("acme")),
              ErrorDestinoCerebro(Tipo::sinGrabadora, banco.config.entidades()));
    EXPECT_EQ(banco.pedidas, 0);
    EXPECT_FALSE(QFileInfo::exists(banco.config.outbox));
}

TEST(Encolar, GuardarOtraVezReabreElTrabajoAparcado) {
    BancoCerebro banco;
    DestinoCerebro destino = banco.destino();
    const auto p = preparar(banco, destino, nullptr);
    const QString failed = banco.config.outbox + QStringLiteral("/failed/");
    BancoCerebro::escribir(failed + p.base + QStringLiteral(".needs-confirmation.json"), "{\"id\":\"x\"}");
    BancoCerebro::escribir(failed + p.base + QStringLiteral(".needs-confirmation.reason.json"), "{\"reason\":\"r\"}");

    esperar(destino.encolar(p.id, QStringLiteral("acme"), false));

    QStringList nombres = QDir(failed).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(nombres, QStringList({p.base + QStringLiteral(".needs-confirmation.reabierto-1741079103900.json"),
                                    p.base + QStringLiteral(".needs-confirmation.reason.reabierto-1741079103900.json")}));
    EXPECT_EQ(BancoCerebro::leer(failed + nombres.at(1)), "{\"reason\":\"r\"}");
    EXPECT_TRUE(QFileInfo::exists(p.job));
}

TEST(Encolar, SiNoSePuedeEscribirElJobElTrabajoSigueAparcado) {
    BancoCerebro banco;
    DestinoCerebro destino = banco.destino();
    const auto p = preparar(banco, destino, nullptr);
    const QString aparcado = banco.config.outbox + QStringLiteral("/failed/") + p.base + QStringLiteral(".needs-confirmation.json");
    BancoCerebro::escribir(aparcado, "{}");
    QDir().mkpath(p.job);  // a folder where the job file would go

    const auto fallo = falloAlEncolar(destino, p.id, QStringLiteral("acme"));

    ASSERT_TRUE(fallo);
    EXPECT_EQ(fallo->tipo(), Tipo::escritura);
    EXPECT_TRUE(QFileInfo::exists(aparcado));
    EXPECT_EQ(banco.lanzamientos, 0);
    ArchivadoCerebro archivo(destino);
    EXPECT_EQ(archivo.estado(p.id), EstadoCerebro(EstadoCerebro::Aparcada{QStringLiteral("no se puede leer el fichero del trabajo")}));
}

TEST(Encolar, GuardarOtraVezApartaLoQueElTrabajadorYaHabiaArchivado) {
    struct Caso {
        const char* nombre;
        bool jobImposible;
        EstadoCerebro estado;
        QStringList enDone;
    } casos[] = {
        {"se encola de nuevo", false, EstadoCerebro::EnCola{}, {QStringLiteral(".reabierto-1741079103900.json")}},
        {"el job no se puede escribir", true, EstadoCerebro::Archivada{}, {QStringLiteral(".json")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        DestinoCerebro destino = banco.destino();
        const auto p = preparar(banco, destino, nullptr);
        const QString done = banco.config.outbox + QStringLiteral("/done/");
        BancoCerebro::escribir(done + p.base + QStringLiteral(".json"), "{\"id\":\"antes\"}");
        if (caso.jobImposible) QDir().mkpath(p.job);

        const auto fallo = falloAlEncolar(destino, p.id, QStringLiteral("acme"));

        EXPECT_EQ(fallo.has_value(), caso.jobImposible);
        QStringList esperados;
        for (const QString& sufijo : caso.enDone) esperados << p.base + sufijo;
        EXPECT_EQ(QDir(done).entryList(QDir::Files, QDir::Name), esperados);
        EXPECT_EQ(BancoCerebro::leer(done + esperados.first()), "{\"id\":\"antes\"}");
        EXPECT_EQ(ArchivadoCerebro(destino).estado(p.id), caso.estado);
    }
}

TEST(Encolar, ElTrabajadorRealArchivaOAparcaElJob) {
    struct Caso {
        const char* nombre;
        bool aparcar;
        EstadoCerebro estado;
    } casos[] = {
        {"archiva", false, EstadoCerebro::Archivada{}},
        {"aparca", true, EstadoCerebro::Aparcada{QStringLiteral("no estoy seguro")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        banco.instalarArchivador();
        if (caso.aparcar) BancoCerebro::escribir(banco.trabajador() + QStringLiteral("/aparcar"), "");
        DestinoCerebro destino = banco.destino(true);
        const auto p = preparar(banco, destino, nullptr);
        ArchivadoCerebro archivo(destino);

        EXPECT_TRUE(esperar(destino.encolar(p.id, QStringLiteral("acme"), false)).archivadorLanzado);

        EXPECT_TRUE(pruebas::esperarQue([&] { return archivo.estado(p.id) == caso.estado; }, 10s));
        EXPECT_EQ(BancoCerebro::leer(banco.trabajador() + QStringLiteral("/llamadas.txt")), "corrida 0\n");
        if (caso.aparcar) {
            const auto aparcadas = archivo.aparcadas();
            ASSERT_EQ(aparcadas.size(), 1);
            EXPECT_EQ(aparcadas.first().id, p.base);
            EXPECT_EQ(aparcadas.first().titulo, QStringLiteral("Revisión semanal"));
            EXPECT_EQ(aparcadas.first().entidadPropuestaId, QStringLiteral("acme"));
        }
    }
}

TEST(Encolar, UnTrabajadorNoEjecutableOAjenoNoSeLanza) {
    struct Caso {
        const char* nombre;
        unsigned modo;
        bool instalar;
    } casos[] = {{"sin trabajador", 0700, false},
                 {"sin permiso de ejecución", 0600, true},
                 {"escribible por el grupo", 0770, true},
                 {"escribible por todos", 0707, true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        if (caso.instalar) banco.instalarArchivador(caso.modo);
        DestinoCerebro destino = banco.destino(true);
        const auto p = preparar(banco, destino, nullptr);

        EXPECT_FALSE(esperar(destino.encolar(p.id, QStringLiteral("acme"), false)).archivadorLanzado);

        pruebas::esperarQue([] { return false; }, 300ms);  // a worker, had it run, would have moved the job
        EXPECT_TRUE(QFileInfo::exists(p.job));
        EXPECT_FALSE(QFileInfo::exists(banco.trabajador() + QStringLiteral("/llamadas.txt")));
    }
}

}  // namespace
