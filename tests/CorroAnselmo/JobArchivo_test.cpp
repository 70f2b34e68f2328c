#include "CorroAnselmo/Aparcada.h"
#include "CorroAnselmo/JobArchivo.h"

#include <QJsonDocument>

#include <gmock/gmock.h>

using namespace corro;

namespace {

const Entity acme{QStringLiteral("acme"), QStringLiteral("Acme"), std::nullopt};
const Entity nube{QStringLiteral("nube"), QStringLiteral("Nube"), QStringLiteral("cliente")};
const QList<Entity> lista{acme, nube};

QJsonObject objeto(const char* json) { return QJsonDocument::fromJson(json).object(); }

JobArchivo::Datos base() {
    JobArchivo::Datos d;
    d.id = QStringLiteral("corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b");
    d.seleccion = acme;
    d.entidades = lista;
    d.preseleccionada = acme;
    d.entidadSugerida = QStringLiteral("ACME");
    d.proyectoSugerido = QStringLiteral("Web");
    d.titulo = QStringLiteral("Revisión");
    d.creado = QDateTime(QDate(2025, 3, 4), QTime(9, 5, 3, 900), Qt::UTC);
    d.editado = QStringLiteral("/c/corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b.acta.md");
    return d;
}

TEST(JobArchivo, ElObjetoCompletoDeUnaPreseleccion) {
    JobArchivo::Datos d = base();
    d.actaTruncada = true;
    d.atribucion = {Atribucion::Metodo::sinAtribucion, {}, 4, 2};
    d.confianza = QStringLiteral(" HIGH ");
    d.senalDura = QMap<QString, QString>{{QStringLiteral("resultado"), QStringLiteral("coincide")}};
    EXPECT_EQ(JobArchivo::campos(d), objeto(R"({
        "id": "corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b",
        "entity_hint_id": "acme", "entity_hint_name": "Acme", "auto_route": false,
        "suggested_project": "Web", "suggested_entity": "ACME",
        "routing_failed": false, "acta_truncada": true,
        "title": "Revisión", "source_type": "meeting", "created_at": "2025-03-04T09:05:03Z",
        "clean_path": "/c/corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b.acta.md",
        "acta_path": "/c/corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b.acta.md",
        "atribucion_metodo": "sin_atribucion", "atribucion_pista": "",
        "confidence": "high", "entidad_origen": "preseleccion",
        "senal_dura": {"resultado": "coincide"}
    })"));
}

TEST(JobArchivo, ClavesQueDependenDeLaEleccion) {
    struct Caso {
        const char* nombre;
        std::function<void(JobArchivo::Datos&)> cambiar;
        QJsonObject esperado;  // keys checked; an undefined value means the key is absent
    } casos[] = {
        {"la automática", [](auto& d) { d.seleccion = DecisionRouting::entidadAuto(lista); d.confirmada = true; },
         objeto(R"j({"entity_hint_id":"auto","entity_hint_name":"Automático (decide el agente)","auto_route":true,
                    "entidad_origen":"auto"})j")},
        {"confirmada", [](auto& d) { d.confirmada = true; }, objeto(R"({"entidad_origen":"manual"})")},
        {"otra que la preseleccionada", [](auto& d) { d.seleccion = nube; }, objeto(R"({"entidad_origen":"manual"})")},
        {"sin preselección se compara con la automática", [](auto& d) { d.preseleccionada.reset(); },
         objeto(R"({"entidad_origen":"manual"})")},
        {"ámbito cambiado en la lista",
         [](auto& d) { d.seleccion = Entity{nube.id, nube.name, QStringLiteral("personal")}; },
         objeto(R"({"entity_hint_id":"auto","auto_route":true,"entidad_origen":"auto"})")},
        {"título vacío", [](auto& d) { d.titulo.clear(); }, objeto(R"({"title":"Nota de voz"})")},
        {"título de un espacio", [](auto& d) { d.titulo = QStringLiteral(" "); }, objeto(R"({"title":" "})")},
        {"confianza desconocida", [](auto& d) { d.confianza = QStringLiteral("0.9"); }, objeto(R"({})")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        JobArchivo::Datos d = base();
        caso.cambiar(d);
        const QJsonObject job = JobArchivo::campos(d);
        for (auto it = caso.esperado.begin(); it != caso.esperado.end(); ++it) {
            EXPECT_EQ(job.value(it.key()), it.value()) << it.key().toStdString();
        }
        for (const char* ausente : {"confidence", "senal_dura", "atribucion_metodo", "atribucion_pista"}) {
            EXPECT_FALSE(job.contains(QString::fromLatin1(ausente))) << ausente;
        }
        EXPECT_EQ(job.size(), 14);
    }
}

TEST(JobArchivo, ElTituloEsLaPrimeraCabeceraDeNivelUno) {
    struct Caso {
        QString markdown;
        std::optional<QString> titulo;
    } casos[] = {
        {QStringLiteral("Texto suelto\n# Primera \n# Segunda"), QStringLiteral("Primera ")},
        {QStringLiteral("## Dos\n#Pegado\n"), std::nullopt},
        {QStringLiteral("# "), QString()},
        {QStringLiteral("\n\n# Con CR\r\nresto"), QStringLiteral("Con CR")},
        {QString(), std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.markdown.toStdString());
        EXPECT_EQ(JobArchivo::titulo(caso.markdown), caso.titulo);
    }
}

TEST(Aparcada, LeeLosTrabajosAparcadosConSusRespaldos) {
    const QString dir = QStringLiteral("/o/failed");
    const QMap<QString, QString> ficheros{
        {QStringLiteral("corro-b.needs-confirmation.json"),
         QStringLiteral(R"({"id":"corro-b","title":"Bravo","suggested_entity":"Acme","entity_hint_id":"acme"})")},
        {QStringLiteral("corro-b.needs-confirmation.reason.json"), QStringLiteral(R"({"reason":"dudo"})")},
        {QStringLiteral("corro-a.needs-confirmation.json"), QStringLiteral(R"({"id":"","title":7,"entity_hint_id":"auto"})")},
        {QStringLiteral("corro-c.needs-confirmation.json"), QStringLiteral("{no es json")},
        {QStringLiteral("corro-c.needs-confirmation.reason.json"), QStringLiteral(R"({"reason":""})")},
        {QStringLiteral("corro-d.needs-confirmation.json"), QStringLiteral("[1,2]")},
        {QStringLiteral("corro-e.needs-confirmation.json"), QStringLiteral(R"({"id":5,"entity_hint_id":""})")},
        {QStringLiteral("corro-e.needs-confirmation.reason.json"), QStringLiteral(R"({"reason":3})")},
        {QStringLiteral("corro-f.needs-confirmation.reabierto-1741079103900.json"), QStringLiteral("{}")},
        {QStringLiteral("corro-f.needs-confirmation.reason.reabierto-1741079103900.json"), QStringLiteral("{}")},
    };
    QStringList nombres = ficheros.keys();
    std::reverse(nombres.begin(), nombres.end());
    nombres << QStringLiteral("corro-g.needs-confirmation.json");  // listed, gone before it is read
    const auto leer = [&](const QString& ruta) -> std::optional<QString> {
        const QString nombre = ruta.mid(dir.size() + 1);
        if (!ruta.startsWith(dir + u'/') || !ficheros.contains(nombre)) return std::nullopt;
        return ficheros.value(nombre);
    };
    const QList<Aparcada> esperadas{
        {QStringLiteral("corro-a"), QStringLiteral("corro-a"), QStringLiteral("sin motivo apuntado"), QString(), std::nullopt},
        {QStringLiteral("corro-b"), QStringLiteral("Bravo"), QStringLiteral("dudo"), QStringLiteral("Acme"), QStringLiteral("acme")},
        {QStringLiteral("corro-c"), QStringLiteral("corro-c"), QString(), QString(), std::nullopt},
        {QStringLiteral("corro-d"), QStringLiteral("corro-d"), QStringLiteral("no se puede leer el fichero del trabajo"), QString(), std::nullopt},
        {QStringLiteral("corro-e"), QStringLiteral("corro-e"), QStringLiteral("sin motivo apuntado"), QString(), QString()},
        {QStringLiteral("corro-g"), QStringLiteral("corro-g"), QStringLiteral("no se puede leer el fichero del trabajo"), QString(), std::nullopt},
    };
    EXPECT_EQ(Aparcada::enDisco(nombres, dir, leer), esperadas);
    EXPECT_TRUE(Aparcada::enDisco({}, dir, leer).isEmpty());
}

}  // namespace
