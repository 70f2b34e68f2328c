#include "EntornoNube.h"
#include "TrozosPrueba.h"

#include "CorroCloud/NubeTertulio.h"
#include "CorroCloud/RespuestaSinComprobar.h"
#include "CorroCore/CorroLanguage.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"
#include "tests/fixtures/Esperar.h"

#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using namespace corro;
using namespace pruebas;
using testing::ElementsAre;

namespace {

// The client waits for the server as long as the program's own does: no test here is about a
// time-out, and a short one ends a request on a busy machine before the server has read it, so
// the client rightly sends it again and the server sees one request more than the test meant.
struct EntornoReunion : EntornoNube {
    EntornoReunion() : EntornoNube(PoliticaReintentos{}.limitePeticion) {}
    NubeTertulio nube{cliente};
    QUuid reunion = QUuid::createUuid();
    QString reunionId = json::textoUuid(reunion);

    ErrorNube fallo(QCoro::Task<void> tarea) {
        try {
            esperar(std::move(tarea));
        } catch (const ErrorNube& error) {
            return error;
        }
        ADD_FAILURE() << "the operation was expected to fail";
        return ErrorNube::Cancelado{};
    }
    QJsonObject cuerpo(const QString& accion, int cual = 0) const {
        const auto peticiones = servidor.peticionesDe(accion);
        return cual < peticiones.size() ? peticiones[cual].json() : QJsonObject{};
    }
    QString subidaEn(const QString& nombre) const { return QStringLiteral("/subidas/%1/%2").arg(reunionId, nombre); }
};

QByteArray compacto(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

TEST(NubeTertulio, Sha256DeReferencia) {
    EXPECT_EQ(NubeTertulio::sha256({}), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(NubeTertulio::sha256("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(NubeTertulio::sha256(QByteArray(1000000, 'a')),
              QStringLiteral("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));
}

TEST(NubeTertulio, UnaReunionDePrincipioAFin) {
    EntornoReunion e;
    // Created: the title as it stands, the start in UTC with whole seconds.
    const QDateTime inicio(QDate(2026, 12, 14), QTime(11, 30, 15, 250), QTimeZone("Europe/Madrid"));
    const Reunion reunion(e.reunion, QStringLiteral("Plan \"Q1\" · señales"), inicio, 0, FaseReunion::Preparada{}, {}, true);
    esperar(e.nube.crearReunion(reunion));
    EXPECT_EQ(compacto(e.cuerpo(QStringLiteral("reunion_crear"))),
              QStringLiteral(R"({"action":"reunion_crear","borrarAudio":true,"inicio":"2026-12-14T10:30:15Z","reunionId":"%1","titulo":"Plan \"Q1\" · señales","variante":"web"})")
                  .arg(e.reunionId)
                  .toUtf8());

    // Three chunks, the last exactly at the size limit.
    Trozo mic0 = escribirTrozo(e.reunion, Pista::mic, 0);
    mic0.segundos = 59.98765;
    const Trozo sis0 = escribirTrozo(e.reunion, Pista::sistema, 0, adts(900));
    const QByteArray limite = adts(1, NubeTertulio::trozoMaximo - 7);
    const Trozo mic1 = escribirTrozo(e.reunion, Pista::mic, 1, limite);
    for (const Trozo& t : {mic0, sis0, mic1}) esperar(e.nube.subir(t));

    const QByteArray bytesMic0 = adts(125);
    EXPECT_EQ(compacto(e.cuerpo(QStringLiteral("trozo_url"))),
              QStringLiteral(R"({"action":"trozo_url","bytes":%1,"indice":0,"pista":"mic","reunionId":"%2","segundos":59.988,"sha256":"%3"})")
                  .arg(bytesMic0.size())
                  .arg(e.reunionId, NubeTertulio::sha256(bytesMic0))
                  .toUtf8());
    EXPECT_EQ(compacto(e.cuerpo(QStringLiteral("trozo_listo"), 1)),
              QStringLiteral(R"({"action":"trozo_listo","indice":0,"pista":"sistema","reunionId":"%1"})").arg(e.reunionId).toUtf8());
    EXPECT_EQ(e.servidor.fichero(e.subidaEn(QStringLiteral("mic-0"))), bytesMic0);
    EXPECT_EQ(e.servidor.fichero(e.subidaEn(QStringLiteral("mic-1"))), limite);
    const auto transferencias = e.servidor.peticionesDe(ServidorPrueba::transferencia);
    ASSERT_EQ(transferencias.size(), 3);
    EXPECT_EQ(transferencias[0].metodo, "PUT");
    EXPECT_EQ(transferencias[0].cabecera("Content-Type"), "audio/aac");
    EXPECT_FALSE(transferencias[0].tieneCabecera("Authorization"));
    EXPECT_FALSE(transferencias[0].tieneCabecera("X-Tertulio-Build"));
    EXPECT_FALSE(transferencias[0].cabecera("User-Agent").startsWith("Tertulio"));
    for (const Trozo& t : e.nube.diario().leer(e.reunion).trozos) EXPECT_TRUE(t.subido) << t.id().toStdString();

    // Closed with its length and counts.
    esperar(e.nube.cerrarReunion(e.reunion, 3599.96));
    EXPECT_EQ(compacto(e.cuerpo(QStringLiteral("reunion_cerrar"))),
              QStringLiteral(R"({"action":"reunion_cerrar","capturas":0,"reunionId":"%1","segundos":3600,"trozos":{"mic":2,"sistema":1}})")
                  .arg(e.reunionId)
                  .toUtf8());
    EXPECT_TRUE(e.nube.diario().leer(e.reunion).cerrada);

    // Processing, one step further at each reading, until the notes are ready.
    const auto pasos = todos<PasoProcesado>();
    for (std::size_t i = 0; i < pasos.size(); ++i) {
        const ProgresoProcesado p = esperar(e.nube.progreso(e.reunion));
        EXPECT_EQ(p.hechos, QSet<PasoProcesado>(pasos.begin(), pasos.begin() + qsizetype(i)));
        EXPECT_EQ(p.enCurso, pasos[i]);
        EXPECT_FALSE(p.fallo.has_value());
    }
    EXPECT_TRUE(QFile::exists(e.nube.diario().archivo(e.reunion)));
    const ProgresoProcesado lista = esperar(e.nube.progreso(e.reunion));
    EXPECT_TRUE(lista.terminado());
    EXPECT_FALSE(QFile::exists(e.nube.diario().archivo(e.reunion))) << "the journal goes once the notes are ready";

    // The notes, with and without material, refined, saved.
    const ActaLista acta = esperar(e.nube.acta(e.reunion));
    EXPECT_EQ(acta, desdeJson<ActaLista>(e.servidor.actaDe(e.reunionId)));
    EXPECT_EQ(acta.titulo, reunion.titulo);
    e.servidor.ponerMaterial({{QStringLiteral("transcripcion"), QStringLiteral("[Ana] Hola.")},
                              {QStringLiteral("atribucion"), QJsonObject{{QStringLiteral("metodo"), QStringLiteral("pista_unica")},
                                                                          {QStringLiteral("pista"), QStringLiteral("sistema")},
                                                                          {QStringLiteral("trozos"), 3},
                                                                          {QStringLiteral("hablantes"), 2}}},
                              {QStringLiteral("truncada"), true}});
    const auto [actaMaterial, material] = esperar(e.nube.actaConMaterial(e.reunion));
    EXPECT_EQ(actaMaterial, acta);
    EXPECT_EQ(material, (MaterialCerebro{QStringLiteral("[Ana] Hola."),
                                         {Atribucion::Metodo::pistaUnica, QStringLiteral("sistema"), 3, 2}, true}));
    EXPECT_EQ(e.cuerpo(QStringLiteral("acta"), 1).value(QStringLiteral("material")), QJsonValue(true));
    EXPECT_FALSE(e.cuerpo(QStringLiteral("acta"), 0).contains(QStringLiteral("material")));

    const ActaLista refinada = esperar(e.nube.responder(acta.preguntas.at(0), e.reunion, QStringLiteral("Avisa Marta")));
    EXPECT_TRUE(refinada.preguntas.isEmpty());
    EXPECT_TRUE(refinada.decisiones.contains(QStringLiteral("Avisa Marta")));
    ActaLista editada = refinada;
    editada.resumen = QStringLiteral("Resumen editado");
    esperar(e.nube.guardarActa(editada));
    EXPECT_EQ(e.cuerpo(QStringLiteral("acta_guardar")).value(QStringLiteral("acta")).toObject(), aJson(editada));
    EXPECT_EQ(esperar(e.nube.acta(e.reunion)), editada);

    esperar(e.nube.borrarReunion(e.reunion));
    EXPECT_THAT(e.servidor.acciones(),
                ElementsAre("reunion_crear", "trozo_url", "transferencia", "trozo_listo", "trozo_url", "transferencia",
                            "trozo_listo", "trozo_url", "transferencia", "trozo_listo", "reunion_cerrar", "reunion_estado",
                            "reunion_estado", "reunion_estado", "reunion_estado", "reunion_estado", "reunion_estado", "acta",
                            "acta", "acta", "pregunta_responder", "acta_guardar", "acta", "reunion_borrar"));
}

TEST(NubeTertulio, LoQueNoSePuedeLeerNiEnviarNoLlegaAlServidor) {
    EntornoReunion e;
    const Trozo grande = escribirTrozo(e.reunion, Pista::mic, 0, adts(1, NubeTertulio::trozoMaximo - 6));
    EXPECT_EQ(e.fallo(e.nube.subir(grande)), ErrorNube(ErrorNube::Servidor{QStringLiteral("demasiado_grande")}));

    Trozo borrado = escribirTrozo(e.reunion, Pista::mic, 1);
    QFile::remove(borrado.archivo.toLocalFile());
    EXPECT_EQ(e.fallo(e.nube.subir(borrado)), ErrorNube(ErrorNube::FaltaAudio{}));

    // A path that does not lie in the meeting's recording folder is never read or sent.
    const Trozo ajeno = escribirTrozo(QUuid::createUuid(), Pista::mic, 2);
    Trozo fuera = ajeno;
    fuera.reunion = e.reunion;
    EXPECT_EQ(e.fallo(e.nube.subir(fuera)), ErrorNube(ErrorNube::FaltaAudio{}));

    EXPECT_TRUE(e.servidor.peticiones().isEmpty());
    const auto trozos = e.nube.diario().leer(e.reunion).trozos;
    ASSERT_EQ(trozos.size(), 3) << "every chunk is still recorded";
    for (const Trozo& t : trozos) EXPECT_FALSE(t.subido);

    const QString captura = carpetaDeReunion(e.reunion) + QStringLiteral("/capturas.shot-01.png");
    QFile f(captura);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(NubeTertulio::capturaMaxima + 1, 'x'));
    f.close();
    EXPECT_EQ(e.fallo(e.nube.subirCaptura(QUrl::fromLocalFile(captura), e.reunion, 1, 10)),
              ErrorNube(ErrorNube::Servidor{QStringLiteral("demasiado_grande")}));
    EXPECT_TRUE(e.servidor.peticiones().isEmpty());
}

struct CasoCiclo {
    const char* nombre;
    std::vector<std::pair<QString, RespuestaGuion>> guion;
    std::optional<ErrorNube> esperado;  // none: success
    QStringList acciones;
    bool subido;
};

TEST(NubeTertulio, CicloDeSubida) {
    const QString url = QStringLiteral("trozo_url"), listo = QStringLiteral("trozo_listo"), put = ServidorPrueba::transferencia;
    auto destino = [](QJsonObject extra) {
        extra.insert(QStringLiteral("url"), extra.value(QStringLiteral("url")).toString(QStringLiteral("http://127.0.0.1:1/x")));
        return RespuestaGuion::json(200, extra);
    };
    const QStringList ciclo{url, put, listo};
    const std::vector<CasoCiclo> casos{
        {"ya subido", {{url, RespuestaGuion::json(200, {{QStringLiteral("yaSubido"), true}})}}, std::nullopt, {url}, true},
        {"sin dirección", {{url, RespuestaGuion::json(200, {})}}, ErrorNube::Servidor{QStringLiteral("url")}, {url}, false},
        {"http a otra máquina", {{url, destino({{QStringLiteral("url"), QStringLiteral("http://ejemplo.es/subida")}})}},
         ErrorNube::Servidor{QStringLiteral("url")}, {url}, false},
        {"método que no es de subida", {{url, destino({{QStringLiteral("metodo"), QStringLiteral("DELETE")}})}},
         ErrorNube::Servidor{QStringLiteral("url")}, {url}, false},
        {"transferencias 403", {{put, RespuestaGuion::texto(403, "no")}, {put, RespuestaGuion::texto(403, "no")}, {put, RespuestaGuion::texto(403, "no")}},
         ErrorNube::Rechazado{QStringLiteral("put_403")}, {url, put, url, put, url, put}, false},
        {"transferencia 500 y luego bien", {{put, RespuestaGuion::texto(500, "")}}, std::nullopt, {url, put, url, put, listo}, true},
        // A transfer cut after the server read it is never sent again to the same address.
        {"transferencias cortadas", {{put, RespuestaGuion::cerrada()}, {put, RespuestaGuion::cerrada()}, {put, RespuestaGuion::cerrada()},
                                     {put, RespuestaGuion::cerrada()}, {put, RespuestaGuion::cerrada()}, {put, RespuestaGuion::cerrada()}},
         ErrorNube::SinRed{}, {url, put, url, put, url, put}, false},
        {"transferencia cortada y luego bien", {{put, RespuestaGuion::cerrada()}}, std::nullopt, {url, put, url, put, listo}, true},
        {"confirmación falta tres veces", {{listo, RespuestaGuion::error(409, QStringLiteral("falta"))},
                                           {listo, RespuestaGuion::error(409, QStringLiteral("falta"))},
                                           {listo, RespuestaGuion::error(409, QStringLiteral("falta"))}},
         ErrorNube::Rechazado{QStringLiteral("falta")}, ciclo + ciclo + ciclo, false},
        {"confirmación tamano y luego bien", {{listo, RespuestaGuion::error(409, QStringLiteral("tamano"))}}, std::nullopt, ciclo + ciclo, true},
        {"confirmación en otro estado", {{listo, RespuestaGuion::error(409, QStringLiteral("estado"))}}, ErrorNube::Estado{}, ciclo, false},
        {"petición de dirección sin red", std::vector<std::pair<QString, RespuestaGuion>>(4, {url, RespuestaGuion::error(502, {})}),
         ErrorNube::SinRed{}, {url, url, url, url}, false},
        {"tope de abiertas", {{url, RespuestaGuion::error(429, QStringLiteral("tope"), {{QStringLiteral("tope"), QStringLiteral("abiertas")}})}},
         ErrorNube::Tope{QStringLiteral("abiertas"), std::nullopt}, {url}, false},
    };
    for (const CasoCiclo& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EntornoReunion e;
        for (const auto& [accion, respuesta] : caso.guion) e.servidor.encolar(accion, respuesta);
        const Trozo trozo = escribirTrozo(e.reunion, Pista::sistema, 4);
        if (caso.esperado) {
            EXPECT_EQ(e.fallo(e.nube.subir(trozo)), *caso.esperado);
        } else {
            esperar(e.nube.subir(trozo));
        }
        if (!caso.acciones.isEmpty()) {
            EXPECT_EQ(e.servidor.acciones(), caso.acciones);
        }
        EXPECT_EQ(e.nube.diario().trozo(e.reunion, Pista::sistema, 4)->subido, caso.subido);
        EXPECT_FALSE(e.nube.fueraDelTope(trozo));
    }
}

// A task cancelled while the server is busy stops in its back-off instead of sending again.
TEST(NubeTertulio, UnaTareaCanceladaNoSigueReintentando) {
    struct Caso {
        const char* accion;
        std::function<QCoro::Task<void>(EntornoReunion&, Cancelacion)> llamar;
    };
    const Caso casos[] = {
        {"reunion_crear",
         [](EntornoReunion& e, Cancelacion c) {
             return e.nube.crearReunion(Reunion(e.reunion, QStringLiteral("Semanal"), QDateTime::currentDateTimeUtc(), 0,
                                                FaseReunion::Preparada{}, {}, false),
                                        c);
         }},
        {"reunion_estado", [](EntornoReunion& e, Cancelacion c) { return e.nube.progreso(e.reunion, c).then([](ProgresoProcesado) {}); }},
        {"acta", [](EntornoReunion& e, Cancelacion c) { return e.nube.acta(e.reunion, c).then([](ActaLista) {}); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.accion);
        EntornoReunion e;
        Cancelacion tarea;
        e.servidor.manejar(QString::fromLatin1(caso.accion), [tarea](const PeticionRecibida&) {
            tarea.cancelar();
            return RespuestaGuion::error(503, {});
        });
        EXPECT_THROW(esperar(caso.llamar(e, tarea)), TareaCancelada);
        EXPECT_EQ(e.servidor.peticionesDe(QString::fromLatin1(caso.accion)).size(), 1);
    }
}

// A connection cut after the server read the request: the call is sent again only by the
// client's own retry, after its back-off, never at once by the network stack.
TEST(NubeTertulio, UnaLlamadaCortadaSoloSeRepiteTrasLaEspera) {
    struct Caso {
        const char* accion;
        std::function<QCoro::Task<void>(EntornoReunion&)> llamar;
    };
    const Caso casos[] = {
        // An answer is not among them: it is sent again only once the notes lack it (below).
        {"reunion_cerrar", [](EntornoReunion& e) { return e.nube.cerrarReunion(e.reunion, 60); }},
        {"eco", [](EntornoReunion& e) { return e.cliente.llamarEnBruto(QStringLiteral("eco"), {}, true).then([](QByteArray) {}); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.accion);
        EntornoReunion e;
        e.servidor.encolar(QString::fromLatin1(caso.accion), RespuestaGuion::cerrada());
        esperar(caso.llamar(e));
        EXPECT_EQ(e.servidor.peticionesDe(QString::fromLatin1(caso.accion)).size(), 2);
        EXPECT_EQ(e.dormidor->esperas, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
    }
}

TEST(NubeTertulio, LaSubidaUsaSoloElMetodoYLasCabecerasPermitidas) {
    EntornoReunion e;
    e.servidor.manejar(QStringLiteral("trozo_url"), [&](const PeticionRecibida&) {
        QUrl destino = e.servidor.base();
        destino.setPath(e.subidaEn(QStringLiteral("sistema-4")));
        return RespuestaGuion::json(200, {{QStringLiteral("url"), destino.toString()},
                                          {QStringLiteral("metodo"), QStringLiteral("post")},
                                          {QStringLiteral("cabeceras"), QJsonObject{{QStringLiteral("X-Firma"), QStringLiteral("abc")},
                                                                                    {QStringLiteral("Authorization"), QStringLiteral("Bearer ajeno")},
                                                                                    {QStringLiteral("Cookie"), QStringLiteral("c=1")},
                                                                                    {QStringLiteral("Host"), QStringLiteral("otro.es")},
                                                                                    {QStringLiteral("Transfer-Encoding"), QStringLiteral("chunked")}}}});
    });
    e.servidor.encolar(QStringLiteral("trozo_listo"), RespuestaGuion::json(200, {}));
    esperar(e.nube.subir(escribirTrozo(e.reunion, Pista::sistema, 4)));
    const auto transferencias = e.servidor.peticionesDe(ServidorPrueba::transferencia);
    ASSERT_EQ(transferencias.size(), 1);
    const PeticionRecibida& p = transferencias.front();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.cabecera("X-Firma"), "abc");
    EXPECT_FALSE(p.tieneCabecera("Authorization"));
    EXPECT_FALSE(p.tieneCabecera("Cookie"));
    EXPECT_FALSE(p.tieneCabecera("Transfer-Encoding"));
    EXPECT_EQ(p.cabecera("Host"), e.servidor.base().authority().toUtf8());
    EXPECT_FALSE(p.tieneCabecera("Content-Type")) << "no content type the server did not ask for";
}

TEST(NubeTertulio, ElTopePorReunionQuedaApuntadoHastaQueElTrozoSube) {
    EntornoReunion e;
    const Trozo trozo = escribirTrozo(e.reunion, Pista::mic, 7);
    e.servidor.encolar(QStringLiteral("trozo_url"),
                       RespuestaGuion::error(429, QStringLiteral("tope"), {{QStringLiteral("tope"), QStringLiteral("segundosReunion")},
                                                                            {QStringLiteral("reintentarEn"), 600}}));
    EXPECT_EQ(e.fallo(e.nube.subir(trozo)), ErrorNube(ErrorNube::Tope{QStringLiteral("segundosReunion"), std::nullopt}));
    EXPECT_TRUE(e.nube.fueraDelTope(trozo));
    EXPECT_TRUE(e.nube.pasoDelTope(e.reunion));
    EXPECT_FALSE(e.nube.pasoDelTope(QUuid::createUuid()));

    esperar(e.nube.subir(trozo));
    EXPECT_FALSE(e.nube.fueraDelTope(trozo));
    EXPECT_FALSE(e.nube.pasoDelTope(e.reunion));
    EXPECT_EQ(e.nube.diario().leer(e.reunion).fueraDelTope, QSet<QString>{});
}

TEST(NubeTertulio, CapturasConSuTipoYSuSegundo) {
    struct Caso {
        const char* nombre;
        const char* tipo;
    };
    const Caso casos[]{{"capturas.shot-01.jpg", "image/jpeg"}, {"capturas.shot-02.JPEG", "image/jpeg"},
                       {"capturas.manual-03.Jpg", "image/jpeg"}, {"capturas.shot-04.png", "image/png"},
                       {"capturas.shot-05.gif", "image/png"}, {"capturas.shot-06", "image/png"}};
    EntornoReunion e;
    QDir().mkpath(carpetaDeReunion(e.reunion));
    qint64 indice = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString ruta = carpetaDeReunion(e.reunion) + QLatin1Char('/') + QString::fromUtf8(caso.nombre);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("imagen");
        f.close();
        esperar(e.nube.subirCaptura(QUrl::fromLocalFile(ruta), e.reunion, ++indice, 12.25));
        const QJsonObject pedida = e.cuerpo(QStringLiteral("captura_url"), int(indice - 1));
        EXPECT_EQ(pedida.value(QStringLiteral("tipo")).toString(), QString::fromUtf8(caso.tipo));
        EXPECT_EQ(pedida.value(QStringLiteral("segundo")).toDouble(), 12.3);
        EXPECT_EQ(e.servidor.fichero(e.subidaEn(QStringLiteral("captura-%1").arg(indice))), "imagen");
    }
    esperar(e.nube.cerrarReunion(e.reunion, 12.25));
    const QJsonObject cierre = e.cuerpo(QStringLiteral("reunion_cerrar"));
    EXPECT_EQ(cierre.value(QStringLiteral("capturas")).toInt(), 6);
    EXPECT_EQ(cierre.value(QStringLiteral("segundos")).toDouble(), 12.3);
    EXPECT_EQ(cierre.value(QStringLiteral("trozos")).toObject(), QJsonObject{});
}

TEST(NubeTertulio, CierreQueReintentaElProcesado) {
    EntornoReunion e;
    e.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::json(200, {{QStringLiteral("estado"), QStringLiteral("fallida")}}));
    e.servidor.encolar(QStringLiteral("reunion_reintentar"), RespuestaGuion::error(409, QStringLiteral("estado")));
    esperar(e.nube.cerrarReunion(e.reunion, 60));
    EXPECT_THAT(e.servidor.acciones(), ElementsAre("reunion_cerrar", "reunion_reintentar"));
    EXPECT_TRUE(e.nube.diario().leer(e.reunion).cerrada);

    EntornoReunion otra;
    otra.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::json(200, {{QStringLiteral("estado"), QStringLiteral("rara")}}));
    esperar(otra.nube.cerrarReunion(otra.reunion, 60));
    EXPECT_THAT(otra.servidor.acciones(), ElementsAre("reunion_cerrar"));
}

TEST(NubeTertulio, CierreQueVuelveASubirLoQueFalta) {
    EntornoReunion e;
    for (qint64 i = 0; i < 3; ++i) esperar(e.nube.subir(escribirTrozo(e.reunion, Pista::sistema, i)));
    esperar(e.nube.subir(escribirTrozo(e.reunion, Pista::mic, 0)));
    // The server lost system chunk 2: it says so at the close.
    const QJsonArray perdido{QJsonObject{{QStringLiteral("pista"), QStringLiteral("sistema")}, {QStringLiteral("indice"), 2}}};
    e.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::error(409, QStringLiteral("faltan"), {{QStringLiteral("faltan"), perdido}}));
    e.servidor.olvidarPeticiones();
    esperar(e.nube.cerrarReunion(e.reunion, 180));
    EXPECT_THAT(e.servidor.acciones(), ElementsAre("reunion_cerrar", "trozo_url", "transferencia", "trozo_listo", "reunion_cerrar"));
    EXPECT_EQ(e.cuerpo(QStringLiteral("trozo_url")).value(QStringLiteral("indice")).toInt(), 2);
    EXPECT_EQ(e.cuerpo(QStringLiteral("reunion_cerrar"), 1).value(QStringLiteral("trozos")).toObject(),
              (QJsonObject{{QStringLiteral("mic"), 1}, {QStringLiteral("sistema"), 3}}));
}

TEST(NubeTertulio, CierreQueNoSeArregla) {
    {
        SCOPED_TRACE("faltan tres veces sin lista");
        EntornoReunion e;
        e.servidor.encolar(QStringLiteral("reunion_cerrar"), 3, RespuestaGuion::error(409, QStringLiteral("faltan")));
        EXPECT_EQ(e.fallo(e.nube.cerrarReunion(e.reunion, 10)), ErrorNube(ErrorNube::Rechazado{QStringLiteral("faltan")}));
        EXPECT_THAT(e.servidor.acciones(), ElementsAre("reunion_cerrar", "reunion_cerrar", "reunion_cerrar"));
        EXPECT_FALSE(e.nube.diario().leer(e.reunion).cerrada);
    }
    {
        SCOPED_TRACE("falta un trozo que el diario no tiene");
        EntornoReunion e;
        esperar(e.nube.subir(escribirTrozo(e.reunion, Pista::mic, 0)));
        e.servidor.olvidarPeticiones();
        const QJsonArray lista{QJsonObject{{QStringLiteral("pista"), QStringLiteral("mic")}, {QStringLiteral("indice"), 5}},
                               QJsonObject{{QStringLiteral("pista"), QStringLiteral("mic")}, {QStringLiteral("indice"), 0}}};
        e.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::error(409, QStringLiteral("faltan"), {{QStringLiteral("faltan"), lista}}));
        EXPECT_EQ(e.fallo(e.nube.cerrarReunion(e.reunion, 10)), ErrorNube(ErrorNube::FaltaAudio{}));
        EXPECT_THAT(e.servidor.acciones(), ElementsAre("reunion_cerrar"));
    }
    {
        SCOPED_TRACE("cierre en otro estado");
        EntornoReunion e;
        e.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::error(409, QStringLiteral("estado")));
        EXPECT_EQ(e.fallo(e.nube.cerrarReunion(e.reunion, 10)), ErrorNube(ErrorNube::Estado{}));
    }
}

TEST(NubeTertulio, ListaDeTrozosQueFaltan) {
    const QJsonArray lista{QJsonObject{{QStringLiteral("pista"), QStringLiteral("sistema")}, {QStringLiteral("indice"), 2}},
                           QJsonObject{{QStringLiteral("pista"), QStringLiteral("altavoz")}, {QStringLiteral("indice"), 1}},
                           QJsonObject{{QStringLiteral("pista"), QStringLiteral("mic")}, {QStringLiteral("indice"), QStringLiteral("4")}},
                           QJsonObject{{QStringLiteral("pista"), QStringLiteral("mic")}, {QStringLiteral("indice"), 3.7}},
                           QJsonObject{{QStringLiteral("pista"), QStringLiteral("mic")}, {QStringLiteral("indice"), 1e300}},
                           QJsonObject{{QStringLiteral("indice"), 1}},
                           QStringLiteral("mic-1")};
    const auto objeto = JSONValor::desdeJson(QJsonObject{{QStringLiteral("faltan"), lista}}).objeto().value();
    EXPECT_EQ(NubeTertulio::faltan(RespuestaError(409, QStringLiteral("faltan"), objeto, std::nullopt)),
              (QList<std::pair<Pista, qint64>>{{Pista::sistema, 2}, {Pista::mic, 3}}));
    EXPECT_TRUE(NubeTertulio::faltan(RespuestaError(409, QStringLiteral("faltan"), {}, std::nullopt)).isEmpty());
}

TEST(NubeTertulio, LecturasDelProgreso) {
    const QString textoServidor = CorroLanguage::pick(
        QStringLiteral("El servidor no ha podido sacar el acta. El audio sigue guardado: pulsa Reintentar."),
        QStringLiteral("The server couldn't write the notes. The audio is still saved: press Retry."));
    const auto todosLosPasos = todos<PasoProcesado>();
    const QSet<PasoProcesado> cinco(todosLosPasos.begin(), todosLosPasos.end());
    struct Caso {
        const char* nombre;
        QJsonObject respuesta;
        ProgresoProcesado esperado;
        bool diarioBorrado;
    };
    const Caso casos[]{
        {"lista", {{QStringLiteral("estado"), QStringLiteral("lista")}, {QStringLiteral("hechos"), QJsonArray{QStringLiteral("transcribir")}}},
         {cinco, std::nullopt, std::nullopt}, true},
        {"procesando con repetidos y desconocidos",
         {{QStringLiteral("estado"), QStringLiteral("procesando")},
          {QStringLiteral("hechos"), QJsonArray{QStringLiteral("transcribir"), QStringLiteral("transcribir"), QStringLiteral("pensar")}},
          {QStringLiteral("enCurso"), QStringLiteral("atribuir")}},
         {{PasoProcesado::transcribir}, PasoProcesado::atribuir, std::nullopt}, false},
        {"fallo aunque el estado no lo diga",
         {{QStringLiteral("estado"), QStringLiteral("procesando")},
          {QStringLiteral("fallo"), QJsonObject{{QStringLiteral("motivo"), QStringLiteral("pista_muda")}, {QStringLiteral("pista"), QStringLiteral("mic")}}}},
         {{}, std::nullopt, MotivoFallo::PistaMuda{Pista::mic}}, false},
        {"fallida, pista muda sin pista", {{QStringLiteral("estado"), QStringLiteral("fallida")},
                                           {QStringLiteral("fallo"), QJsonObject{{QStringLiteral("motivo"), QStringLiteral("pista_muda")}}}},
         {{}, std::nullopt, MotivoFallo::PistaMuda{Pista::sistema}}, false},
        {"fallida sin explicación", {{QStringLiteral("estado"), QStringLiteral("fallida")}},
         {{}, std::nullopt, MotivoFallo::Servidor{textoServidor}}, false},
        {"fallida con texto del servidor", {{QStringLiteral("estado"), QStringLiteral("fallida")},
                                            {QStringLiteral("fallo"), QJsonObject{{QStringLiteral("motivo"), QStringLiteral("gpu")},
                                                                                  {QStringLiteral("texto"), QStringLiteral("CUDA out of memory")}}}},
         {{}, std::nullopt, MotivoFallo::Servidor{textoServidor}}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EntornoReunion e;
        esperar(e.nube.subir(escribirTrozo(e.reunion, Pista::mic, 0)));
        e.servidor.encolar(QStringLiteral("reunion_estado"), RespuestaGuion::json(200, caso.respuesta));
        EXPECT_EQ(esperar(e.nube.progreso(e.reunion)), caso.esperado);
        EXPECT_EQ(QFile::exists(e.nube.diario().archivo(e.reunion)), !caso.diarioBorrado);
    }
    EntornoReunion e;
    e.servidor.encolar(QStringLiteral("reunion_estado"), RespuestaGuion::json(200, {{QStringLiteral("hechos"), QJsonArray{}}}));
    EXPECT_EQ(e.fallo(e.nube.progreso(e.reunion).then([](ProgresoProcesado) {})),
              ErrorNube(ErrorNube::Servidor{QStringLiteral("respuesta")}));
}

TEST(NubeTertulio, TranscripcionPorPaginas) {
    EntornoReunion e;
    const QString texto = QStringLiteral("a").repeated(100) + QStringLiteral("b").repeated(100) + QStringLiteral("c").repeated(50);
    e.servidor.ponerTranscripcion(e.reunionId, texto, 100);
    EXPECT_EQ(esperar(e.nube.transcripcion(e.reunion)), texto);
    const auto paginas = e.servidor.peticionesDe(QStringLiteral("transcripcion"));
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(paginas[1].json().value(QStringLiteral("desde")).toInt(), 100);
    EXPECT_EQ(paginas[2].json().value(QStringLiteral("desde")).toInt(), 200);

    // A page that does not move forward ends the paging with what was read.
    EntornoReunion atascada;
    atascada.servidor.encolar(QStringLiteral("transcripcion"), RespuestaGuion::json(200, {{QStringLiteral("texto"), QStringLiteral("uno")},
                                                                                         {QStringLiteral("hasta"), 0},
                                                                                         {QStringLiteral("total"), 10}}));
    EXPECT_EQ(esperar(atascada.nube.transcripcion(atascada.reunion)), QStringLiteral("uno"));

    EntornoReunion sinTexto;
    sinTexto.servidor.encolar(QStringLiteral("transcripcion"), RespuestaGuion::json(200, {{QStringLiteral("texto"), QStringLiteral("uno")},
                                                                                        {QStringLiteral("hasta"), 3},
                                                                                        {QStringLiteral("total"), 10}}));
    EXPECT_EQ(esperar(sinTexto.nube.transcripcion(sinTexto.reunion)), std::nullopt) << "the second page has no text";
}

TEST(NubeTertulio, MaterialIncompletoYRespuestasSinActa) {
    EntornoReunion e;
    const QJsonObject acta = e.servidor.actaDe(e.reunionId);
    e.servidor.encolar(QStringLiteral("acta"),
                       RespuestaGuion::json(200, {{QStringLiteral("acta"), acta},
                                                  {QStringLiteral("material"), QJsonObject{{QStringLiteral("atribucion"),
                                                                                            QJsonObject{{QStringLiteral("metodo"), QStringLiteral("magia")}}}}}}));
    const auto material = esperar(e.nube.actaConMaterial(e.reunion)).second;
    EXPECT_EQ(material, (MaterialCerebro{QString(), {Atribucion::Metodo::pistas, QString(), 0, 0}, false}));

    e.servidor.encolar(QStringLiteral("acta"), RespuestaGuion::json(200, {{QStringLiteral("acta"), acta}, {QStringLiteral("material"), QJsonObject{}}}));
    EXPECT_EQ(esperar(e.nube.actaConMaterial(e.reunion)).second.atribucion, (Atribucion{Atribucion::Metodo::pistas, QString(), 0, 0}));

    e.servidor.encolar(QStringLiteral("acta"), RespuestaGuion::json(200, {{QStringLiteral("acta"), acta}}));
    e.servidor.encolar(QStringLiteral("pregunta_responder"), RespuestaGuion::json(200, {}));
    const QString pregunta = acta.value(QStringLiteral("preguntas")).toArray().at(0).toString();
    EXPECT_EQ(e.fallo(e.nube.responder(pregunta, e.reunion, QStringLiteral("x")).then([](ActaLista) {})),
              ErrorNube(ErrorNube::Servidor{QStringLiteral("respuesta")}));
    e.servidor.encolar(QStringLiteral("acta"), RespuestaGuion::error(409, QStringLiteral("no_lista")));
    EXPECT_EQ(e.fallo(e.nube.acta(e.reunion).then([](ActaLista) {})), ErrorNube(ErrorNube::NoLista{}));
}

// A close refused as "estado" stands when the server shows the meeting closed already; a
// meeting still open keeps the refusal.
TEST(NubeTertulio, CierreRechazadoPorEstadoMiraSiYaEstaCerrada) {
    EntornoReunion abierta;
    esperar(abierta.nube.subir(escribirTrozo(abierta.reunion, Pista::mic, 0)));
    abierta.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::error(409, QStringLiteral("estado")));
    EXPECT_EQ(abierta.fallo(abierta.nube.cerrarReunion(abierta.reunion, 60)), ErrorNube(ErrorNube::Estado{}));
    EXPECT_FALSE(abierta.nube.diario().leer(abierta.reunion).cerrada);

    EntornoReunion cerrada;
    esperar(cerrada.nube.subir(escribirTrozo(cerrada.reunion, Pista::mic, 0)));
    esperar(cerrada.nube.cerrarReunion(cerrada.reunion, 60));
    cerrada.servidor.encolar(QStringLiteral("reunion_cerrar"), RespuestaGuion::error(409, QStringLiteral("estado")));
    esperar(cerrada.nube.cerrarReunion(cerrada.reunion, 60));
    EXPECT_TRUE(cerrada.nube.diario().leer(cerrada.reunion).cerrada);
    EXPECT_EQ(cerrada.servidor.acciones().count(QStringLiteral("reunion_estado")), 1);
    EXPECT_EQ(cerrada.servidor.acciones().count(QStringLiteral("reunion_reintentar")), 0);
}

// A server that keeps its own notes, writes each answer in its own words beside the question it
// answers, and takes that question out of the open ones.
struct ServidorQueRedacta {
    explicit ServidorQueRedacta(EntornoReunion& e) {
        ActaLista a;
        a.id = e.reunion;
        a.titulo = QStringLiteral("Plan");
        a.fecha = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
        // "Sí" is in the notes before any answer is.
        a.resumen = QStringLiteral("Sí, el plan sigue adelante.");
        a.preguntas = {QStringLiteral("¿Quién avisa a Marta?"), QStringLiteral("¿Se publica el viernes?")};
        a.markdown = QStringLiteral("# Plan\n\nSí, el plan sigue adelante.\n");
        notas = aJson(a);
        e.servidor.manejar(QStringLiteral("acta"), [this](const PeticionRecibida&) {
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
        e.servidor.manejar(QStringLiteral("pregunta_responder"), [this](const PeticionRecibida& p) {
            QJsonArray preguntas = notas.value(QStringLiteral("preguntas")).toArray();
            const int cual = p.json().value(QStringLiteral("indice")).toInt();
            if (cual < 0 || cual >= preguntas.size()) return RespuestaGuion::error(400, QStringLiteral("indice"));
            QJsonArray decisiones = notas.value(QStringLiteral("decisiones")).toArray();
            decisiones.append(preguntas.takeAt(cual).toString() + QStringLiteral(" → ") +
                              p.json().value(QStringLiteral("respuesta")).toString().toLower() + u'.');
            notas.insert(QStringLiteral("preguntas"), preguntas);
            notas.insert(QStringLiteral("decisiones"), decisiones);
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), notas}});
        });
    }
    QJsonObject notas;
};

// An answer whose reply is lost once it went out is never sent blindly: the open questions, read
// again, say whether it arrived. A reworded answer is not given to the next question as well, and
// a short one lost on the way is not taken for delivered because its word is in the notes.
TEST(NubeTertulio, UnaRespuestaSinContestacionSeJuzgaPorSusPreguntas) {
    const struct {
        const char* caso;
        const char* pregunta;
        const char* respuesta;
        bool elServidorLaRecogio;
        int envios;
        const char* decision;
        const char* queda;
    } casos[] = {
        {"reworded, taken before the drop", "¿Quién avisa a Marta?", "Avisa Marta el lunes", true, 1, "¿Quién avisa a Marta? → avisa marta el lunes.",
         "¿Se publica el viernes?"},
        {"short, lost after it went out", "¿Se publica el viernes?", "Sí", false, 2, "¿Se publica el viernes? → sí.", "¿Quién avisa a Marta?"},
        {"short, taken before the drop", "¿Se publica el viernes?", "Sí", true, 1, "¿Se publica el viernes? → sí.", "¿Quién avisa a Marta?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EntornoReunion e;
        ServidorQueRedacta servidor(e);
        if (c.elServidorLaRecogio) {
            e.servidor.hacerYCortar(QStringLiteral("pregunta_responder"));
        } else {
            e.servidor.encolar(QStringLiteral("pregunta_responder"), RespuestaGuion::cerrada());
        }
        const ActaLista notas = esperar(e.nube.responder(QString::fromUtf8(c.pregunta), e.reunion, QString::fromUtf8(c.respuesta)));
        // Applied once, to its own question, on the server and in the notes returned.
        EXPECT_EQ(servidor.notas.value(QStringLiteral("decisiones")).toArray(), QJsonArray{QString::fromUtf8(c.decision)});
        EXPECT_EQ(servidor.notas.value(QStringLiteral("preguntas")).toArray(), QJsonArray{QString::fromUtf8(c.queda)});
        EXPECT_EQ(aJson(notas), servidor.notas);
        EXPECT_EQ(e.servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), c.envios);
    }
}

// An answer goes to the question with its text, at the place the server's notes give it when it
// goes out; a question they no longer ask is not answered at all.
TEST(NubeTertulio, UnaRespuestaVaALaPreguntaPorSuTexto) {
    EntornoReunion e;
    ServidorQueRedacta servidor(e);
    // Another answer took the first question out meanwhile: the second is now first.
    servidor.notas.insert(QStringLiteral("preguntas"), QJsonArray{QStringLiteral("¿Se publica el viernes?")});
    const ActaLista notas = esperar(e.nube.responder(QStringLiteral("¿Se publica el viernes?"), e.reunion, QStringLiteral("Sí")));
    EXPECT_EQ(e.cuerpo(QStringLiteral("pregunta_responder")).value(QStringLiteral("indice")), QJsonValue(0));
    EXPECT_TRUE(notas.preguntas.isEmpty());
    EXPECT_EQ(notas.decisiones, QStringList{QStringLiteral("¿Se publica el viernes? → sí.")});

    EXPECT_EQ(e.fallo(e.nube.responder(QStringLiteral("¿Quién avisa a Marta?"), e.reunion, QStringLiteral("Ana")).then([](ActaLista) {})),
              ErrorNube(ErrorNube::Estado{}));
    EXPECT_EQ(e.servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), 1);
}

// Open questions asked more than once: an answer goes to the one it was given to, counted among
// those with its text; one given while the text was open more times than it is now was answered
// meanwhile, and goes nowhere.
TEST(NubeTertulio, UnaPreguntaRepetidaRecibeLaRespuestaEnSuVez) {
    const QString repetida = QStringLiteral("¿Quién avisa a Marta?");
    const QString otra = QStringLiteral("¿Se publica el viernes?");
    const struct {
        const char* caso;
        QStringList abiertas;
        qint64 vez;
        qint64 veces;
        std::optional<int> indice;
    } casos[] = {
        {"the first of two", {repetida, otra, repetida}, 0, 2, 0},
        {"the second of two", {repetida, otra, repetida}, 1, 2, 2},
        {"the one left of two, the other answered first", {otra, repetida}, 0, 1, 1},
        {"asked fewer times than when answered", {otra, repetida}, 0, 2, std::nullopt},
        {"a place beyond those open", {repetida}, 1, 1, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EntornoReunion e;
        ServidorQueRedacta servidor(e);
        servidor.notas.insert(QStringLiteral("preguntas"), QJsonArray::fromStringList(c.abiertas));
        auto respuesta = e.nube.responder(repetida, e.reunion, QStringLiteral("Ana"), c.vez, c.veces).then([](ActaLista) {});
        if (!c.indice) {
            EXPECT_EQ(e.fallo(std::move(respuesta)), ErrorNube(ErrorNube::Estado{}));
            EXPECT_TRUE(e.servidor.peticionesDe(QStringLiteral("pregunta_responder")).isEmpty());
            continue;
        }
        esperar(std::move(respuesta));
        EXPECT_EQ(e.cuerpo(QStringLiteral("pregunta_responder")).value(QStringLiteral("indice")), QJsonValue(*c.indice));
        QStringList quedan = c.abiertas;
        quedan.removeAt(*c.indice);
        EXPECT_EQ(servidor.notas.value(QStringLiteral("preguntas")).toArray(), QJsonArray::fromStringList(quedan));
    }
}

// A reply lost, and the read of the notes after it failing: the answer is neither failed nor sent
// again; the check it hands on says, once the reads answer again, whether it arrived.
TEST(NubeTertulio, UnaRespuestaSinContestacionNiLecturaQuedaPorComprobar) {
    for (const bool recogida : {true, false}) {
        SCOPED_TRACE(recogida ? "taken before the drop" : "lost on the way");
        EntornoReunion e;
        ServidorQueRedacta servidor(e);
        const QJsonObject antes = servidor.notas;
        int fallos = 4;
        e.servidor.manejar(QStringLiteral("acta"), [&](const PeticionRecibida&) {
            if (!e.servidor.peticionesDe(QStringLiteral("pregunta_responder")).isEmpty() && fallos > 0) {
                --fallos;
                return RespuestaGuion::error(500, QStringLiteral("interno"));
            }
            return RespuestaGuion::json(200, {{QStringLiteral("acta"), servidor.notas}});
        });
        if (recogida) {
            e.servidor.hacerYCortar(QStringLiteral("pregunta_responder"));
        } else {
            e.servidor.encolar(QStringLiteral("pregunta_responder"), RespuestaGuion::cerrada());
        }
        RespuestaSinComprobar::Comprobar comprobar;
        try {
            esperar(e.nube.responder(QStringLiteral("¿Quién avisa a Marta?"), e.reunion, QStringLiteral("Avisa Marta")));
            ADD_FAILURE() << "the answer was expected to stay unknown";
        } catch (const RespuestaSinComprobar& incierta) {
            comprobar = incierta.comprobar();
        }
        ASSERT_TRUE(comprobar);
        EXPECT_EQ(fallos, 0);
        const std::optional<ActaLista> notas = esperar(comprobar(Cancelacion{}));
        EXPECT_EQ(notas.has_value(), recogida);
        if (notas) {
            EXPECT_EQ(aJson(*notas), servidor.notas);
        }
        EXPECT_EQ(servidor.notas != antes, recogida);
        EXPECT_EQ(e.servidor.peticionesDe(QStringLiteral("pregunta_responder")).size(), 1);
    }
}

TEST(NubeTertulio, RespuestaEntregadaMiraLaPreguntaNoElTexto) {
    const QStringList antes{QStringLiteral("¿Quién?"), QStringLiteral("¿Cuándo?"), QStringLiteral("¿Quién?")};
    const struct {
        const char* caso;
        QStringList ahora;
        qint64 pregunta;
        bool entregada;
    } casos[] = {
        {"the question is gone", {QStringLiteral("¿Quién?"), QStringLiteral("¿Quién?")}, 1, true},
        {"its answer stands in its place", {QStringLiteral("¿Quién?"), QStringLiteral("¿Cuándo? El lunes"), QStringLiteral("¿Quién?")}, 1, true},
        {"still open", antes, 1, false},
        {"another question went", {QStringLiteral("¿Quién?"), QStringLiteral("¿Cuándo?")}, 1, false},
        {"one of two equal questions answered", {QStringLiteral("¿Cuándo?"), QStringLiteral("¿Quién?")}, 2, true},
        {"both equal questions still open", antes, 0, false},
        {"no such question", {}, 3, false},
        {"a negative number", {}, -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(NubeTertulio::respuestaEntregada(antes, c.ahora, c.pregunta), c.entregada);
    }
}

// Asking for a failed meeting to be processed again is not sent blindly either: a reply lost
// after the request went out is judged by the meeting's state, from the close and on its own.
TEST(NubeTertulio, UnReintentoSinContestacionSeJuzgaPorElEstado) {
    const struct {
        const char* caso;
        bool desdeElCierre;
        bool elServidorLoRecogio;
        int envios;
    } casos[] = {
        {"from the close, taken before the drop", true, true, 1},
        {"from the close, lost after it went out", true, false, 2},
        {"on its own, taken before the drop", false, true, 1},
        {"on its own, lost after it went out", false, false, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EntornoReunion e;
        e.servidor.hacerFallar(e.reunionId);
        if (c.elServidorLoRecogio) {
            e.servidor.hacerYCortar(QStringLiteral("reunion_reintentar"));
        } else {
            e.servidor.encolar(QStringLiteral("reunion_reintentar"), RespuestaGuion::cerrada());
        }
        esperar(c.desdeElCierre ? e.nube.cerrarReunion(e.reunion, 60) : e.nube.reintentar(e.reunion));
        EXPECT_EQ(e.servidor.reprocesos(e.reunionId), 1);
        EXPECT_EQ(e.servidor.peticionesDe(QStringLiteral("reunion_reintentar")).size(), c.envios);
        EXPECT_EQ(e.servidor.peticionesDe(QStringLiteral("reunion_estado")).size(), 1);
    }
    // Still failing on every reading: given up after as many sends as a lost connection gets.
    EntornoReunion e;
    e.servidor.hacerFallar(e.reunionId);
    e.servidor.encolar(QStringLiteral("reunion_reintentar"), e.cliente.reintentos().intentos, RespuestaGuion::cerrada());
    EXPECT_EQ(e.fallo(e.nube.reintentar(e.reunion)), ErrorNube(ErrorNube::SinRed{}));
    EXPECT_EQ(e.servidor.reprocesos(e.reunionId), 0);
    EXPECT_EQ(e.servidor.peticionesDe(QStringLiteral("reunion_reintentar")).size(), e.cliente.reintentos().intentos);
}

TEST(NubeTertulio, BorrarSoloOlvidaElDiarioSiElServidorBorra) {
    EntornoReunion e;
    esperar(e.nube.subir(escribirTrozo(e.reunion, Pista::mic, 0)));
    e.servidor.encolar(QStringLiteral("reunion_borrar"), RespuestaGuion::error(404, {}));
    EXPECT_EQ(e.fallo(e.nube.borrarReunion(e.reunion)), ErrorNube(ErrorNube::NoExiste{}));
    EXPECT_TRUE(QFile::exists(e.nube.diario().archivo(e.reunion)));
    esperar(e.nube.borrarReunion(e.reunion));
    EXPECT_FALSE(QFile::exists(e.nube.diario().archivo(e.reunion)));
    esperar(e.nube.borrarReunion(QUuid::createUuid()));  // no journal file: still fine
}

TEST(NubeTertulio, SinSesionNadaSeEnvia) {
    EntornoReunion e;
    e.almacen->borrar();
    EXPECT_EQ(e.fallo(e.nube.subir(escribirTrozo(e.reunion, Pista::mic, 0))), ErrorNube(ErrorNube::SinEntrar{}));
    EXPECT_EQ(e.fallo(e.nube.cerrarReunion(e.reunion, 1)), ErrorNube(ErrorNube::SinEntrar{}));
    EXPECT_TRUE(e.servidor.peticiones().isEmpty());
}

}  // namespace
