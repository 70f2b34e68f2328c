#include "CorroAnselmo/ArchivadoCerebro.h"
#include "tests/fixtures/Archivos.h"
#include "tests/fixtures/BancoCerebro.h"
#include "tests/fixtures/CarpetaSinEscritura.h"
#include "tests/fixtures/Esperar.h"
#include "tests/fixtures/Modo.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <gmock/gmock.h>

#include <sys/stat.h>

using namespace corro;
using namespace std::chrono_literals;
using pruebas::BancoCerebro;
using pruebas::esperar;

namespace {

const QString notas = QStringLiteral("# Revisión semanal\n\nAcuerdos.\n");

ino_t nodo(const QString& ruta) {
    struct stat st{};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_ino : 0;
}

QString upper(QUuid id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

TEST(ArchivadoCerebro, ElEstadoSaleDeLosFicheros) {
    enum Fichero { hecho, guardada, aparcado, motivo, reabierto, enCola, acta };
    struct Caso {
        const char* nombre;
        QList<Fichero> ficheros;
        EstadoCerebro estado;
    } casos[] = {
        {"nada", {}, EstadoCerebro::Pendiente{}},
        {"preparada", {acta}, EstadoCerebro::PorGuardar{}},
        {"en cola", {acta, enCola}, EstadoCerebro::EnCola{}},
        {"aparcada y en cola", {acta, enCola, aparcado, motivo}, EstadoCerebro::Aparcada{QStringLiteral("dudo")}},
        {"aparcada sin motivo", {aparcado}, EstadoCerebro::Aparcada{QStringLiteral("sin motivo apuntado")}},
        {"reabierta y en cola", {acta, enCola, reabierto}, EstadoCerebro::EnCola{}},
        {"hecha y aparcada", {hecho, aparcado, motivo, enCola}, EstadoCerebro::Archivada{}},
        {"guardada a mano", {guardada, aparcado, acta}, EstadoCerebro::Archivada{}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BancoCerebro banco;
        banco.activo = false;  // the state does not depend on the switch
        ArchivadoCerebro archivo(banco.destino());
        const QUuid id = QUuid::createUuid();
        const QString base = DestinoCerebro::base(id);
        const QString failed = banco.config.outbox + QStringLiteral("/failed/") + base;
        for (const Fichero f : caso.ficheros) {
            switch (f) {
            case hecho: BancoCerebro::escribir(banco.config.outbox + QStringLiteral("/done/") + base + QStringLiteral(".json"), "{}"); break;
            case guardada: BancoCerebro::escribir(banco.config.carpeta + u'/' + base + QStringLiteral(".guardada.json"), "{}"); break;
            case aparcado: BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.json"), "{\"title\":\"T\"}"); break;
            case motivo: BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.reason.json"), "{\"reason\":\"dudo\"}"); break;
            case reabierto: BancoCerebro::escribir(failed + QStringLiteral(".needs-confirmation.reabierto-5.json"), "{}"); break;
            case enCola: BancoCerebro::escribir(banco.config.outbox + u'/' + base + QStringLiteral(".json"), "{}"); break;
            case acta: BancoCerebro::escribir(banco.config.carpeta + u'/' + base + QStringLiteral(".acta.md"), "# A"); break;
            }
        }
        EXPECT_EQ(archivo.estado(id), caso.estado);
        EXPECT_EQ(banco.preguntasActivo, 0);
    }
}

TEST(ArchivadoCerebro, ActaListaPreparaYSacaDePendientes) {
    BancoCerebro banco;
    banco.instalarEnrutador();
    banco.ponerVeredicto(R"({"entity":"Acme Ibérica"})");
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = banco.reunion(notas);

    EXPECT_EQ(esperar(archivo.actaLista(id)), EstadoCerebro(EstadoCerebro::PorGuardar{}));

    EXPECT_EQ(BancoCerebro::leer(archivo.rutaPendientes()), "[]");
    EXPECT_EQ(pruebas::modo(archivo.rutaPendientes()), 0600U);
    ASSERT_TRUE(archivo.sugerencia(id));
    EXPECT_EQ(archivo.sugerencia(id)->preseleccionada, QStringLiteral("acme"));
    EXPECT_EQ(banco.llamadasEnrutador().size(), 1);
}

TEST(ArchivadoCerebro, ApagadoNoApuntaNiPregunta) {
    BancoCerebro banco;
    banco.activo = false;
    ArchivadoCerebro archivo(banco.destino());
    EXPECT_EQ(esperar(archivo.actaLista(banco.reunion(notas))), EstadoCerebro(EstadoCerebro::Apagado{}));
    EXPECT_FALSE(QFileInfo::exists(archivo.rutaPendientes()));
    EXPECT_EQ(banco.pedidas, 0);
}

TEST(ArchivadoCerebro, SinVozSaleDePendientesYLuegoSeLeePendiente) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = banco.reunion(QStringLiteral("# Grabación sin voz reconocible\n"));
    EXPECT_EQ(esperar(archivo.actaLista(id)), EstadoCerebro(EstadoCerebro::SinVoz{}));
    EXPECT_TRUE(archivo.pendientes().isEmpty());
    EXPECT_EQ(archivo.estado(id), EstadoCerebro(EstadoCerebro::Pendiente{}));
}

TEST(ArchivadoCerebro, UnFalloQuedaPendienteHastaElReintento) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    const QUuid primera = banco.reunion(notas);
    const QUuid segunda = banco.reunion(notas);
    banco.servidorCaido = true;
    EXPECT_EQ(esperar(archivo.actaLista(primera)), EstadoCerebro(EstadoCerebro::Pendiente{}));
    EXPECT_EQ(esperar(archivo.actaLista(segunda)), EstadoCerebro(EstadoCerebro::Pendiente{}));
    EXPECT_EQ(BancoCerebro::leer(archivo.rutaPendientes()), "[\"" + upper(primera).toUtf8() + "\",\"" + upper(segunda).toUtf8() + "\"]");

    // Noting a meeting already noted writes nothing.
    const ino_t antes = nodo(archivo.rutaPendientes());
    EXPECT_EQ(esperar(archivo.actaLista(primera)), EstadoCerebro(EstadoCerebro::Pendiente{}));
    EXPECT_EQ(nodo(archivo.rutaPendientes()), antes);

    banco.servidorCaido = false;
    banco.servidor[segunda].second.transcripcion.clear();  // still fails, for another reason
    const auto estados = esperar(archivo.reintentar());
    EXPECT_EQ(estados, (std::map<QUuid, EstadoCerebro>{{primera, EstadoCerebro::PorGuardar{}},
                                                       {segunda, EstadoCerebro::Pendiente{}}}));
    EXPECT_EQ(archivo.pendientes(), QList<QUuid>{segunda});
}

TEST(ArchivadoCerebro, ReintentarSinPendientesNoPreguntaNada) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    EXPECT_TRUE(esperar(archivo.reintentar()).empty());
    BancoCerebro::escribir(archivo.rutaPendientes(), "[]");
    EXPECT_TRUE(esperar(archivo.reintentar()).empty());
    EXPECT_EQ(banco.preguntasActivo, 0);

    banco.activo = false;
    BancoCerebro::escribir(archivo.rutaPendientes(), "[\"" + upper(banco.reunion(notas)).toUtf8() + "\"]");
    EXPECT_TRUE(esperar(archivo.reintentar()).empty());
    EXPECT_EQ(banco.preguntasActivo, 1);
    EXPECT_EQ(banco.pedidas, 0);
}

TEST(ArchivadoCerebro, LaListaDePendientesDescartaLoQueNoEsUnUuid) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = QUuid::createUuid();
    const QByteArray minusculas = id.toString(QUuid::WithoutBraces).toLower().toUtf8();
    BancoCerebro::escribir(archivo.rutaPendientes(), "[\"no\",7,\"{" + minusculas + "}\",\"" + minusculas + "\"]");
    EXPECT_EQ(archivo.pendientes(), QList<QUuid>{id});

    archivo.olvidar(QUuid::createUuid());  // removing an absent meeting still rewrites the list
    EXPECT_EQ(BancoCerebro::leer(archivo.rutaPendientes()), "[\"" + upper(id).toUtf8() + "\"]");

    BancoCerebro::escribir(archivo.rutaPendientes(), "{roto");
    EXPECT_TRUE(archivo.pendientes().isEmpty());
}

TEST(ArchivadoCerebro, SinListaDeEntidadesTodoQuedaPendienteSinPreguntarAlServidor) {
    BancoCerebro banco;
    QFile::remove(banco.config.entidades());
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = banco.reunion(notas);
    EXPECT_EQ(esperar(archivo.actaLista(id)), EstadoCerebro(EstadoCerebro::Pendiente{}));
    EXPECT_EQ(esperar(archivo.reintentar()), (std::map<QUuid, EstadoCerebro>{{id, EstadoCerebro::Pendiente{}}}));
    EXPECT_EQ(archivo.pendientes(), QList<QUuid>{id});
    EXPECT_EQ(banco.pedidas, 0);
}

// Each failed preparation leaves its cause beside the pending list, until the meeting is
// prepared or forgotten: the list of entities missing or unusable, the server down, no
// transcript. Only meetings still pending are listed.
TEST(ArchivadoCerebro, CadaFalloDejaSuCausaHastaQueSePrepara) {
    using Causa = FalloCerebro::Causa;
    BancoCerebro banco;
    const QByteArray entidades = BancoCerebro::leer(banco.config.entidades());
    QFile::remove(banco.config.entidades());
    auto archivo = std::make_shared<ArchivadoCerebro>(banco.destino());
    const CerebroAutomatico cerebro = ArchivadoCerebro::automatico(archivo);
    const QUuid id = banco.reunion(notas);
    const QUuid otra = banco.reunion(notas);
    const auto causa = [&](QUuid reunion) -> std::optional<std::pair<Causa, QString>> {
        for (const FalloCerebro& f : cerebro.fallos()) {
            if (f.reunion == reunion) return std::pair(f.causa, f.detalle);
        }
        return std::nullopt;
    };

    EXPECT_EQ(esperar(archivo->actaLista(id)), EstadoCerebro(EstadoCerebro::Pendiente{}));
    EXPECT_EQ(causa(id), std::pair(Causa::faltanEntidades, banco.config.entidades()));
    ASSERT_EQ(cerebro.fallos().size(), 1);
    EXPECT_EQ(cerebro.fallos().constFirst().fecha, QDateTime(QDate(2025, 3, 4), QTime(9, 5, 3), Qt::UTC));
    const QString registro = banco.config.carpeta + QStringLiteral("/fallos.json");
    EXPECT_EQ(pruebas::modo(registro), 0600U);

    banco.ponerEntidades("[]");
    esperar(archivo->actaLista(otra));
    EXPECT_EQ(causa(otra), std::pair(Causa::entidadesIlegibles, banco.config.entidades()));
    EXPECT_EQ(causa(id), std::pair(Causa::faltanEntidades, banco.config.entidades()));

    banco.ponerEntidades(entidades);
    banco.servidorCaido = true;
    esperar(archivo->reintentar());
    ASSERT_TRUE(causa(id));
    EXPECT_EQ(causa(id)->first, Causa::servidor);
    EXPECT_THAT(causa(id)->second.toStdString(), ::testing::HasSubstr("servidor caído"));

    banco.servidorCaido = false;
    banco.servidor[id].second.transcripcion = QStringLiteral(" \n");
    esperar(archivo->reintentar());
    EXPECT_EQ(causa(id), std::pair(Causa::sinTranscripcion, QString()));
    EXPECT_EQ(causa(otra), std::nullopt);  // prepared this time
    EXPECT_EQ(archivo->pendientes(), QList<QUuid>{id});

    // An entry of a meeting no longer pending is not listed; forgetting the meeting drops its own.
    BancoCerebro::escribir(archivo->rutaPendientes(), "[]");
    EXPECT_TRUE(cerebro.fallos().isEmpty());
    archivo->olvidar(id);
    EXPECT_FALSE(BancoCerebro::leer(registro).contains(upper(id).toUtf8()));
    BancoCerebro::escribir(registro, "{roto");
    EXPECT_TRUE(archivo->fallos().isEmpty());
}

// A working folder that cannot be written fails a preparation like any other cause: the meeting
// stays pending with its cause, kept in the reserve since the folder takes nothing, so a new queue
// (the next launch) tries it again. Once the folder can be written, it is prepared, the lists are
// back in the folder in their usual form and the reserve is gone.
TEST(ArchivadoCerebro, UnaCarpetaQueNoSePuedeEscribirQuedaPendienteConSuCausa) {
    using pruebas::CarpetaSinEscritura;
    for (const CarpetaSinEscritura::Forma forma : CarpetaSinEscritura::formas) {
        SCOPED_TRACE(CarpetaSinEscritura::nombre(forma));
        BancoCerebro banco;
        const QUuid id = banco.reunion(notas);
        CarpetaSinEscritura carpeta(banco.config.carpeta, forma);
        if (!carpeta.rotaOAvisa()) {
            EXPECT_NE(forma, CarpetaSinEscritura::Forma::ficheroEnSuLugar);
            continue;
        }
        const QString reserva = banco.config.reserva + QStringLiteral("/pendientes.json");
        {
            auto archivo = std::make_shared<ArchivadoCerebro>(banco.destino());
            EXPECT_EQ(esperar(archivo->actaLista(id)), EstadoCerebro(EstadoCerebro::Pendiente{}));
            EXPECT_EQ(archivo->pendientes(), QList<QUuid>{id});
            const QList<FalloCerebro> fallos = ArchivadoCerebro::automatico(archivo).fallos();
            ASSERT_EQ(fallos.size(), 1);
            EXPECT_EQ(fallos.constFirst().reunion, id);
            EXPECT_EQ(fallos.constFirst().causa, FalloCerebro::Causa::escritura);
            EXPECT_FALSE(fallos.constFirst().detalle.isEmpty());
            // After the line that names the working folder's file as it was.
            EXPECT_THAT(BancoCerebro::leer(reserva).toStdString(), ::testing::EndsWith("\n[\"" + upper(id).toStdString() + "\"]"));
            EXPECT_EQ(pruebas::modo(reserva), 0600U);
        }
        const int pedidas = banco.pedidas;
        {
            ArchivadoCerebro archivo(banco.destino());
            EXPECT_EQ(esperar(archivo.reintentar()), (std::map<QUuid, EstadoCerebro>{{id, EstadoCerebro::Pendiente{}}}));
            EXPECT_EQ(banco.pedidas, pedidas + 1);
            EXPECT_EQ(archivo.fallos().size(), 1);
        }

        carpeta.arreglar();
        ArchivadoCerebro archivo(banco.destino());
        EXPECT_EQ(esperar(archivo.reintentar()), (std::map<QUuid, EstadoCerebro>{{id, EstadoCerebro::PorGuardar{}}}));
        EXPECT_TRUE(archivo.pendientes().isEmpty());
        EXPECT_TRUE(archivo.fallos().isEmpty());
        EXPECT_EQ(BancoCerebro::leer(archivo.rutaPendientes()), "[]");
        EXPECT_EQ(BancoCerebro::leer(banco.config.carpeta + QStringLiteral("/fallos.json")), "{}");
        EXPECT_EQ(pruebas::nombresEn(banco.config.reserva), QStringList());
    }
}

// Meetings noted while the folder could not be written join those it already listed: the reserve
// holds the whole list, and the first write that reaches the folder again takes it back there.
TEST(ArchivadoCerebro, LaReservaGuardaLaListaEnteraYVuelveALaCarpeta) {
    BancoCerebro banco;
    banco.servidorCaido = true;
    ArchivadoCerebro archivo(banco.destino());
    const QUuid antes = banco.reunion(notas);
    const QUuid durante = banco.reunion(notas);
    const QUuid despues = banco.reunion(notas);
    esperar(archivo.actaLista(antes));
    {
        pruebas::CarpetaSinEscritura carpeta(banco.config.carpeta, pruebas::CarpetaSinEscritura::Forma::inmutable);
        if (!carpeta.rotaOAvisa()) return;
        esperar(archivo.actaLista(durante));
        EXPECT_EQ(archivo.pendientes(), (QList<QUuid>{antes, durante}));
        EXPECT_EQ(BancoCerebro::leer(archivo.rutaPendientes()), "[\"" + upper(antes).toUtf8() + "\"]");
    }
    esperar(archivo.actaLista(despues));
    EXPECT_EQ(archivo.pendientes(), (QList<QUuid>{antes, durante, despues}));
    EXPECT_EQ(BancoCerebro::leer(archivo.rutaPendientes()),
              "[\"" + upper(antes).toUtf8() + "\",\"" + upper(durante).toUtf8() + "\",\"" + upper(despues).toUtf8() + "\"]");
    EXPECT_EQ(pruebas::nombresEn(banco.config.reserva), QStringList());
    EXPECT_EQ(archivo.fallos().size(), 3);
}

TEST(ArchivadoCerebro, GuardarEncolaYMarcarGuardadaArchiva) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = banco.reunion(notas);
    esperar(archivo.actaLista(id));

    EXPECT_EQ(esperar(archivo.guardar(id, QStringLiteral("acme"), true)), EstadoCerebro(EstadoCerebro::EnCola{}));
    EXPECT_EQ(archivo.marcarGuardada(id, QDateTime(QDate(2025, 3, 4), QTime(10, 20, 30, 500), Qt::UTC)),
              EstadoCerebro(EstadoCerebro::Archivada{}));
    const QString marca = banco.config.carpeta + u'/' + DestinoCerebro::base(id) + QStringLiteral(".guardada.json");
    EXPECT_EQ(QJsonDocument::fromJson(BancoCerebro::leer(marca)).object(),
              QJsonDocument::fromJson(R"({"guardada":"2025-03-04T10:20:30Z","como":"a mano"})").object());
    EXPECT_FALSE(BancoCerebro::leer(marca).contains('\n'));

    banco.ponerEntidades("[]");
    EXPECT_EQ(esperar(archivo.guardar(id, QStringLiteral("acme"), true)), EstadoCerebro(EstadoCerebro::Pendiente{}));
}

TEST(ArchivadoCerebro, OlvidarDuranteLaPreparacionLaDeshace) {
    BancoCerebro banco;
    banco.instalarEnrutador();
    banco.ponerVeredicto(R"({"entity":"Acme Ibérica"})");
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = banco.reunion(notas);
    const auto rutas = banco.destino().rutas(DestinoCerebro::base(id));
    banco.puerta.cerrada = true;

    auto tarea = archivo.actaLista(id);
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.pedidas == 1; }));
    archivo.olvidar(id);
    banco.puerta.abrir();

    EXPECT_EQ(esperar(std::move(tarea)), EstadoCerebro(EstadoCerebro::Apagado{}));
    for (const QString& ruta : {rutas.acta, rutas.transcripcion, rutas.routing}) EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_TRUE(banco.llamadasEnrutador().isEmpty());
    EXPECT_TRUE(archivo.pendientes().isEmpty());
    EXPECT_TRUE(archivo.preparadas().isEmpty());
}

TEST(ArchivadoCerebro, OlvidarMientrasSeGuardaNoDevuelveNadaAlDisco) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    const QUuid id = banco.reunion(notas);
    esperar(archivo.actaLista(id));
    const QString base = DestinoCerebro::base(id);
    const QString marca = banco.config.carpeta + u'/' + base + QStringLiteral(".guardada.json");
    archivo.marcarGuardada(id, QDateTime::currentDateTimeUtc());
    banco.puerta.cerrada = true;

    auto tarea = archivo.guardar(id, QStringLiteral("acme"), true);
    ASSERT_TRUE(pruebas::esperarQue([&] { return banco.pedidas == 2; }));
    archivo.olvidar(id);
    banco.puerta.abrir();

    EXPECT_EQ(esperar(std::move(tarea)), EstadoCerebro(EstadoCerebro::Apagado{}));
    EXPECT_FALSE(QFileInfo::exists(banco.destino().rutas(base).acta));
    EXPECT_FALSE(QFileInfo::exists(marca));
    EXPECT_FALSE(QFileInfo::exists(banco.config.outbox + u'/' + base + QStringLiteral(".json")));
    EXPECT_TRUE(archivo.preparadas().isEmpty());
    EXPECT_EQ(archivo.estado(id), EstadoCerebro(EstadoCerebro::Pendiente{}));
}

TEST(ArchivadoCerebro, LasActasPreparadasConSuTituloYFecha) {
    BancoCerebro banco;
    ArchivadoCerebro archivo(banco.destino());
    struct Nota {
        QUuid id;
        QByteArray markdown;
        bool enCola;
        QString titulo;
    } notasEnDisco[] = {
        {QUuid::createUuid(), "Sin cabecera\n## Dos\n", false, QStringLiteral("Nota de voz")},
        {QUuid::createUuid(), "texto\n# \n# Otra", false, QString()},
        {QUuid::createUuid(), "# En cola", true, QString()},
        {QUuid::createUuid(), "# Archivada", false, QStringLiteral("Archivada")},
    };
    for (const Nota& n : notasEnDisco) {
        const QString base = DestinoCerebro::base(n.id);
        BancoCerebro::escribir(banco.config.carpeta + u'/' + base + QStringLiteral(".acta.md"), n.markdown);
        if (n.enCola) BancoCerebro::escribir(banco.config.outbox + u'/' + base + QStringLiteral(".json"), "{}");
        QThread::msleep(20);  // distinct creation times where the file system keeps them
    }
    archivo.marcarGuardada(notasEnDisco[3].id, QDateTime::currentDateTimeUtc());
    BancoCerebro::escribir(banco.config.carpeta + QStringLiteral("/corro-no-es-uuid.acta.md"), "# X");
    BancoCerebro::escribir(banco.config.carpeta + u'/' + DestinoCerebro::base(notasEnDisco[0].id).toUpper().replace(
                               QStringLiteral("CORRO-"), QStringLiteral("corro-")) + QStringLiteral(".acta"), "# X");

    const QList<ActaSinGuardar> sinGuardar = archivo.sinGuardar();
    const QList<ActaSinGuardar> preparadas = archivo.preparadas();
    auto ids = [](const QList<ActaSinGuardar>& actas) {
        QList<QUuid> lista;
        for (const auto& a : actas) lista.append(a.id);
        return lista;
    };
    auto titulos = [](const QList<ActaSinGuardar>& actas) {
        QStringList lista;
        for (const auto& a : actas) lista.append(a.titulo);
        return lista;
    };
    const bool conFechaDeCreacion =
        QFileInfo(banco.config.carpeta + u'/' + DestinoCerebro::base(notasEnDisco[0].id) + QStringLiteral(".acta.md"))
            .birthTime()
            .isValid();
    if (conFechaDeCreacion) {
        EXPECT_EQ(ids(sinGuardar), (QList<QUuid>{notasEnDisco[1].id, notasEnDisco[0].id}));
        EXPECT_EQ(titulos(preparadas), (QStringList{QStringLiteral("Archivada"), QString(), QStringLiteral("Nota de voz")}));
        EXPECT_GT(preparadas.first().fecha, preparadas.last().fecha);
    } else {
        // Without creation dates every note carries the clock's date and keeps the listing order.
        EXPECT_THAT(ids(sinGuardar), testing::UnorderedElementsAre(notasEnDisco[0].id, notasEnDisco[1].id));
        EXPECT_EQ(preparadas.size(), 3);
        for (const auto& a : preparadas) EXPECT_EQ(a.fecha, banco.destino().ahora());
    }
}

TEST(ArchivadoCerebro, ElRegistroDeLasDiezOperaciones) {
    BancoCerebro banco;
    auto archivo = std::make_shared<ArchivadoCerebro>(banco.destino());
    CerebroAutomatico cerebro = ArchivadoCerebro::automatico(archivo);
    std::weak_ptr<ArchivadoCerebro> debil = archivo;
    archivo.reset();  // the record keeps the archive alive

    const QUuid id = banco.reunion(notas);
    const QUuid otra = banco.reunion(notas);
    BancoCerebro::escribir(banco.config.outbox + QStringLiteral("/failed/") + DestinoCerebro::base(otra) +
                               QStringLiteral(".needs-confirmation.json"), "{}");
    EXPECT_EQ(esperar(cerebro.actaLista(id)), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    EXPECT_TRUE(esperar(cerebro.reintentar()).empty());
    EXPECT_EQ(cerebro.estado(id), EstadoCerebro(EstadoCerebro::PorGuardar{}));
    EXPECT_EQ(cerebro.aparcadas(), 1);
    EXPECT_TRUE(cerebro.sugerencia(id));
    EXPECT_EQ(cerebro.sinGuardar().size(), 1);
    EXPECT_EQ(esperar(cerebro.guardar(id, std::nullopt, false)), EstadoCerebro(EstadoCerebro::EnCola{}));
    EXPECT_EQ(cerebro.marcarGuardada(id), EstadoCerebro(EstadoCerebro::Archivada{}));
    EXPECT_TRUE(BancoCerebro::leer(banco.config.carpeta + u'/' + DestinoCerebro::base(id) + QStringLiteral(".guardada.json"))
                    .contains("2025-03-04T09:05:03Z"));
    EXPECT_EQ(cerebro.preparadas().size(), 1);
    esperar(cerebro.olvidar(id));
    EXPECT_TRUE(cerebro.preparadas().isEmpty());

    cerebro = {};
    EXPECT_TRUE(debil.expired());
}

}  // namespace
