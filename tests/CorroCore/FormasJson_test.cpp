#include "CorroCore/json/FechaISO.h"
#include "CorroCore/json/FormasJson.h"
#include "CorroCore/json/Primitivas.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "tests/CorroCore/Impresion.h"

#include <gmock/gmock.h>

#include <functional>

using namespace corro;

namespace {

const QUuid idReunion = QUuid::fromString(QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab"));

QJsonValue leerTexto(const char* json) {
    // Wrapped in an array so that bare strings and numbers parse too.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    EXPECT_TRUE(doc.isArray()) << json;
    return doc.array().at(0);
}

// Writes the value, turns it into text and back, and reads it again.
template <class T>
T idaYVuelta(const T& valor) {
    const QByteArray texto = QJsonDocument(QJsonArray{aJson(valor)}).toJson(QJsonDocument::Compact);
    return desdeJson<T>(QJsonDocument::fromJson(texto).array().at(0));
}

template <class T>
void todosIdaYVuelta() {
    for (const T caso : todos<T>()) {
        SCOPED_TRACE(traza(texto(caso)));
        EXPECT_EQ(aJson(caso), QJsonValue(texto(caso)));
        EXPECT_EQ(idaYVuelta(caso), caso);
    }
}

Trozo trozo(qint64 indice, Pista pista = Pista::sistema) {
    return Trozo{idReunion, pista, indice,
                 QUrl::fromLocalFile(QStringLiteral("/home/ana/Mis trozos/sistema-%1.aac").arg(indice)),
                 60, false};
}

Reunion reunion(FaseReunion fase) {
    return Reunion(idReunion, QStringLiteral("Revisión «trimestral»"),
                   QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2, 250), Qt::UTC), 3725.5, std::move(fase),
                   {trozo(3), trozo(0, Pista::mic)}, true);
}

ActaLista acta() {
    return ActaLista{idReunion,
                     QStringLiteral("Semanal"),
                     QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0), Qt::UTC),
                     QStringLiteral("Se acordó el plan."),
                     {QStringLiteral("Lanzar en abril")},
                     {AccionActa{QStringLiteral("Escribir la nota"), QStringLiteral("Ana"), false},
                      AccionActa{QStringLiteral("Revisar"), std::nullopt, true}},
                     {},
                     QStringLiteral("# Semanal\n")};
}

}  // namespace

TEST(FormasJson, LosEnumeradosDeTextoSonSuNombre) {
    todosIdaYVuelta<Pista>();
    todosIdaYVuelta<Permiso>();
    todosIdaYVuelta<PasoProcesado>();
    todosIdaYVuelta<IAConectable>();
    EXPECT_EQ(aJson(Atribucion::Metodo::pistaUnica), QJsonValue(QStringLiteral("pista_unica")));
    EXPECT_EQ(aJson(Atribucion::Metodo::sinAtribucion), QJsonValue(QStringLiteral("sin_atribucion")));
    for (const auto metodo : todos<Atribucion::Metodo>()) EXPECT_EQ(idaYVuelta(metodo), metodo);
}

TEST(FormasJson, CadaMotivoYCadaFaseVanYVuelven) {
    const MotivoFallo motivos[] = {MotivoFallo::SinRed{},
                                   MotivoFallo::PistaMuda{Pista::sistema},
                                   MotivoFallo::SinPermiso{Permiso::audioSistema},
                                   MotivoFallo::Servidor{QStringLiteral("El servidor no responde")},
                                   MotivoFallo::Rescatada{true},
                                   MotivoFallo::Rescatada{false}};
    for (const MotivoFallo& m : motivos) {
        EXPECT_EQ(idaYVuelta(m), m);
        EXPECT_EQ(idaYVuelta(FaseReunion(FaseReunion::Fallida{m})), FaseReunion(FaseReunion::Fallida{m}));
    }
    const FaseReunion fases[] = {FaseReunion::Preparada{}, FaseReunion::Grabando{},
                                 FaseReunion::Subiendo{}, FaseReunion::Procesando{},
                                 FaseReunion::Lista{}};
    for (const FaseReunion& f : fases) EXPECT_EQ(idaYVuelta(f), f);
}

TEST(FormasJson, FormaExactaDeLosCasos) {
    struct Caso {
        QJsonObject escrito;
        const char* esperado;
    };
    const Caso casos[] = {
        {aJson(FaseReunion(FaseReunion::Lista{})), R"({"lista":{}})"},
        {aJson(MotivoFallo(MotivoFallo::SinRed{})), R"({"sinRed":{}})"},
        {aJson(MotivoFallo(MotivoFallo::PistaMuda{Pista::mic})), R"({"pistaMuda":{"_0":"mic"}})"},
        {aJson(MotivoFallo(MotivoFallo::SinPermiso{Permiso::pantalla})),
         R"({"sinPermiso":{"_0":"pantalla"}})"},
        {aJson(MotivoFallo(MotivoFallo::Rescatada{true})), R"({"rescatada":{"cortada":true}})"},
        {aJson(FaseReunion(FaseReunion::Fallida{MotivoFallo::Servidor{QStringLiteral("No.")}})),
         R"({"fallida":{"_0":{"servidor":{"_0":"No."}}}})"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(QJsonValue(c.escrito), leerTexto(c.esperado));
    }
}

TEST(FormasJson, UnaReunionFallidaSeEscribeConSusSieteClaves) {
    const Reunion r = reunion(FaseReunion::Fallida{MotivoFallo::Servidor{QStringLiteral("Sin sitio")}});
    const QJsonObject o = aJson(r);
    EXPECT_EQ(o.keys(), (QStringList{"borrarAudio", "duracion", "fase", "id", "inicio", "titulo", "trozos"}));
    EXPECT_EQ(o.value("id"), QJsonValue(QStringLiteral("6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB")));
    // 2026-03-05T09:07:02.250Z, in seconds since 2001-01-01 00:00:00 UTC.
    EXPECT_DOUBLE_EQ(o.value("inicio").toDouble(), 794394422.25);
    EXPECT_EQ(o.value("fase"), leerTexto(R"({"fallida":{"_0":{"servidor":{"_0":"Sin sitio"}}}})"));
    const QJsonObject primero = o.value("trozos").toArray().at(0).toObject();
    EXPECT_EQ(QJsonValue(primero), leerTexto(R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB",
        "pista":"sistema","indice":3,"archivo":"file:///home/ana/Mis%20trozos/sistema-3.aac",
        "segundos":60,"subido":false})"));
    EXPECT_EQ(idaYVuelta(r), r);
    const Reunion cortada = reunion(FaseReunion::Fallida{MotivoFallo::Rescatada{true}});
    EXPECT_EQ(idaYVuelta(cortada), cortada);
}

TEST(FormasJson, FechasDesde2001) {
    EXPECT_EQ(json::fechaDesde2001(0), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(json::fechaDesde2001(-86400.5),
              QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59, 500), Qt::UTC));
    EXPECT_DOUBLE_EQ(json::segundosDesde2001(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC)), 1.5);
}

TEST(FormasJson, UsuarioYAccionSinCampoOpcional) {
    const Usuario sinNombre{QStringLiteral("u1"), QStringLiteral("ana@example.org"), std::nullopt};
    EXPECT_FALSE(aJson(sinNombre).contains("nombre"));
    EXPECT_EQ(idaYVuelta(sinNombre), sinNombre);
    const Usuario conNombre{QStringLiteral("u1"), QStringLiteral("ana@example.org"), QStringLiteral("Ana")};
    EXPECT_EQ(idaYVuelta(conNombre), conNombre);
    EXPECT_EQ(desdeJson<Usuario>(leerTexto(R"({"id":"u1","correo":"a@b.c","nombre":null})")).nombre,
              std::nullopt);

    for (const char* json : {R"({"texto":"x","hecha":false})", R"({"texto":"x","responsable":null,"hecha":false})"}) {
        SCOPED_TRACE(json);
        const AccionActa a = desdeJson<AccionActa>(leerTexto(json));
        EXPECT_EQ(a.responsable, std::nullopt);
        EXPECT_EQ(QJsonValue(aJson(a)), leerTexto(R"({"texto":"x","hecha":false})"));
    }
}

TEST(FormasJson, ElActaUsaFechasISO) {
    const ActaLista a = acta();
    const QJsonObject o = aJson(a);
    EXPECT_EQ(o.value("fecha"), QJsonValue(QStringLiteral("2026-03-05T10:00:00Z")));
    EXPECT_EQ(o.value("preguntas"), QJsonValue(QJsonArray()));
    EXPECT_EQ(idaYVuelta(a), a);

    QJsonObject conFraccion = o;
    conFraccion["fecha"] = QStringLiteral("2026-03-05T10:00:00.250Z");
    EXPECT_EQ(desdeJson<ActaLista>(conFraccion).fecha,
              QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0, 250), Qt::UTC));
}

TEST(FormasJson, FechasISOConYSinFraccion) {
    struct Caso {
        const char* texto;
        QDateTime esperada;
    };
    const Caso buenas[] = {
        {"2026-03-05T09:07:02Z", QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2), Qt::UTC)},
        {"2026-03-05T09:07:02.5Z", QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2, 500), Qt::UTC)},
        {"2026-03-05T09:07:02.123456Z", QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2, 123), Qt::UTC)},
        {"2026-03-05T10:07:02+01:00", QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2), Qt::UTC)},
        {"2026-03-05T00:30:00-02:30", QDateTime(QDate(2026, 3, 5), QTime(3, 0), Qt::UTC)},
    };
    for (const Caso& c : buenas) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(json::leerFechaISO(QString::fromLatin1(c.texto)), c.esperada);
    }
    for (const char* mala : {"2026-03-05", "2026-03-05T09:07Z", "2026-02-30T09:07:02Z",
                             "2026-03-05T09:07:02", "ayer", "2026-03-05T25:00:00Z"}) {
        SCOPED_TRACE(mala);
        try {
            json::leerFechaISO(QString::fromLatin1(mala));
            ADD_FAILURE() << "se leyó";
        } catch (const ErrorJson& e) {
            EXPECT_EQ(e.descripcion(), QStringLiteral("fecha ") + QString::fromLatin1(mala));
        }
    }
}

TEST(FormasJson, LasEnumeracionesConCasosPidenUnaSolaClave) {
    const auto noUnica = QStringLiteral("Invalid number of keys found, expected one.");
    for (const char* json : {R"({})", R"({"preparada":{},"lista":{}})", R"({"otra":{}})"}) {
        SCOPED_TRACE(json);
        try {
            desdeJson<FaseReunion>(leerTexto(json));
            ADD_FAILURE() << "se leyó";
        } catch (const ErrorJson& e) {
            EXPECT_EQ(e.descripcion(), noUnica);
        }
    }
    try {
        desdeJson<MotivoFallo>(leerTexto(R"({"sinRed":{},"servidor":{"_0":"x"}})"));
        ADD_FAILURE() << "se leyó";
    } catch (const ErrorJson& e) {
        EXPECT_STREQ(e.what(), "Invalid number of keys found, expected one.");
    }
    // Keys that are not case names do not count; a case without payload ignores its contents.
    EXPECT_EQ(desdeJson<FaseReunion>(leerTexto(R"({"lista":{"x":1},"otra":5})")),
              FaseReunion(FaseReunion::Lista{}));
}

TEST(FormasJson, UnaEntradaMalaNoSeLee) {
    struct Caso {
        const char* nombre;
        std::function<void(const QJsonValue&)> leer;
        const char* json;
    };
    const auto comoTrozo = [](const QJsonValue& v) { desdeJson<Trozo>(v); };
    const auto comoReunion = [](const QJsonValue& v) { desdeJson<Reunion>(v); };
    const auto comoActa = [](const QJsonValue& v) { desdeJson<ActaLista>(v); };
    const Caso casos[] = {
        {"pista desconocida", [](const QJsonValue& v) { desdeJson<Pista>(v); }, R"("altavoz")"},
        {"pista en mayúsculas", [](const QJsonValue& v) { desdeJson<Pista>(v); }, R"("Mic")"},
        {"permiso como número", [](const QJsonValue& v) { desdeJson<Permiso>(v); }, "3"},
        {"paso en minúsculas distinto", [](const QJsonValue& v) { desdeJson<PasoProcesado>(v); }, R"("Transcribir")"},
        {"asistente en minúsculas", [](const QJsonValue& v) { desdeJson<IAConectable>(v); }, R"("claudecode")"},
        {"método desconocido", [](const QJsonValue& v) { desdeJson<Atribucion::Metodo>(v); }, R"("pistaUnica")"},
        {"fallida sin _0", [](const QJsonValue& v) { desdeJson<FaseReunion>(v); }, R"({"fallida":{}})"},
        {"caso que no es objeto", [](const QJsonValue& v) { desdeJson<FaseReunion>(v); }, R"({"lista":true})"},
        {"rescatada sin cortada", [](const QJsonValue& v) { desdeJson<MotivoFallo>(v); }, R"({"rescatada":{"_0":true}})"},
        {"permiso desconocido en motivo", [](const QJsonValue& v) { desdeJson<MotivoFallo>(v); }, R"({"sinPermiso":{"_0":"camara"}})"},
        {"trozo sin subido", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","pista":"mic","indice":0,"archivo":"file:///t/a.aac","segundos":1})"},
        {"índice con fracción", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","pista":"mic","indice":0.5,"archivo":"file:///t/a.aac","segundos":1,"subido":true})"},
        {"índice como texto", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","pista":"mic","indice":"0","archivo":"file:///t/a.aac","segundos":1,"subido":true})"},
        {"uuid malo", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AZ","pista":"mic","indice":0,"archivo":"file:///t/a.aac","segundos":1,"subido":true})"},
        {"uuid con llaves", comoTrozo,
         R"({"reunion":"{6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB}","pista":"mic","indice":0,"archivo":"file:///t/a.aac","segundos":1,"subido":true})"},
        {"url vacía", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","pista":"mic","indice":0,"archivo":"","segundos":1,"subido":true})"},
        {"url relativa", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","pista":"mic","indice":0,"archivo":"trozos/a.aac","segundos":1,"subido":true})"},
        {"url con espacios", comoTrozo,
         R"({"reunion":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","pista":"mic","indice":0,"archivo":"file:///t/a b.aac","segundos":1,"subido":true})"},
        {"reunión con fecha de texto", comoReunion,
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","titulo":"","inicio":"2026-03-05T09:07:02Z","duracion":0,"fase":{"lista":{}},"trozos":[],"borrarAudio":false})"},
        {"reunión sin trozos", comoReunion,
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","titulo":"","inicio":0,"duracion":0,"fase":{"lista":{}},"borrarAudio":false})"},
        {"reunión con un trozo malo", comoReunion,
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","titulo":"","inicio":0,"duracion":0,"fase":{"lista":{}},"trozos":[{}],"borrarAudio":false})"},
        {"reunión que es una lista", comoReunion, "[]"},
        {"usuario sin correo", [](const QJsonValue& v) { desdeJson<Usuario>(v); }, R"({"id":"u"})"},
        {"nombre que es número", [](const QJsonValue& v) { desdeJson<Usuario>(v); }, R"({"id":"u","correo":"c","nombre":4})"},
        {"acción sin hecha", [](const QJsonValue& v) { desdeJson<AccionActa>(v); }, R"({"texto":"x"})"},
        {"acta sin preguntas", comoActa,
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","titulo":"","fecha":"2026-03-05T09:07:02Z","resumen":"","decisiones":[],"acciones":[],"markdown":""})"},
        {"acta con decisión numérica", comoActa,
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","titulo":"","fecha":"2026-03-05T09:07:02Z","resumen":"","decisiones":[1],"acciones":[],"preguntas":[],"markdown":""})"},
        {"acta con fecha numérica", comoActa,
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB","titulo":"","fecha":0,"resumen":"","decisiones":[],"acciones":[],"preguntas":[],"markdown":""})"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_THROW(c.leer(leerTexto(c.json)), ErrorJson);
    }
}

TEST(FormasJson, UuidEnMinusculasSeLeeYSeEscribeEnMayusculas) {
    const Trozo t = desdeJson<Trozo>(leerTexto(
        R"({"reunion":"6f1c2d3e-4a5b-4c6d-8e7f-0123456789ab","pista":"mic","indice":12,"archivo":"file:///t/a.aac","segundos":1.5,"subido":true,"otra":null})"));
    EXPECT_EQ(t.reunion, idReunion);
    EXPECT_EQ(t.indice, 12);
    EXPECT_EQ(aJson(t).value("reunion"), QJsonValue(QStringLiteral("6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB")));
    EXPECT_EQ(json::textoUuid(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(json::uuid(QJsonValue(json::textoUuid(QUuid()))), QUuid());
}
