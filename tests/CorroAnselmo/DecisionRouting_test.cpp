#include "CorroAnselmo/DecisionRouting.h"

#include <QJsonDocument>

#include <gmock/gmock.h>

using namespace corro;

namespace {

using M = MotivoSinPreseleccion;

ObjetoRouting routing(const char* json) { return QJsonDocument::fromJson(json).object(); }

const Entity acme{QStringLiteral("acme"), QStringLiteral("Acme Ibérica"), std::nullopt};
const Entity yo{QStringLiteral("yo"), QStringLiteral("Anselmo Personal"), QStringLiteral("personal")};
const Entity casa{QStringLiteral("casa"), QStringLiteral("Casa"), QStringLiteral("personal")};
const Entity nube{QStringLiteral("nube"), QStringLiteral("Nube Norte"), QString()};
const Entity autoPropia{QStringLiteral("auto"), QStringLiteral("Que decida Seso"), std::nullopt};
const Entity autoNueva{QStringLiteral("auto"), QStringLiteral("Automático (decide el agente)"), std::nullopt};

const QList<Entity> lista{acme, yo, nube};

TEST(Normalizar, PliegaYSeparaPorPalabras) {
    struct Caso {
        QString entrada;
        QString salida;
    } casos[] = {
        {QStringLiteral("  ACME   Ibérica. "), QStringLiteral("acme iberica")},
        {QStringLiteral("Año—Nuevo/2025"), QStringLiteral("ano nuevo 2025")},
        {QStringLiteral("¿Qué?!"), QStringLiteral("que")},
        {QStringLiteral("Ünïcödé ÇA"), QStringLiteral("unicode ca")},
        {QStringLiteral("...  "), QString()},
        {QStringLiteral("tab\there\nline"), QStringLiteral("tab here line")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entrada.toStdString());
        EXPECT_EQ(DecisionRouting::normalizar(caso.entrada), caso.salida);
    }
}

TEST(DecisionRouting, DecideSegunElVeredictoYLaLista) {
    struct Caso {
        const char* nombre;
        const char* json;  // nullptr: no verdict
        QList<Entity> entidades;
        Entity seleccion;
        QString sugerida;
        QString proyecto;
        bool fallido;
        bool truncada;
        M motivo;
    } casos[] = {
        {"sin veredicto", nullptr, lista, autoNueva, {}, {}, true, false, M::ninguno},
        {"error vacío con entidad conocida", R"({"error":"","entity":"Acme Ibérica"})", lista, autoNueva, {}, {}, true,
         false, M::ninguno},
        {"error nulo no cuenta", R"({"error":null,"entity":"Acme Ibérica","project":" Web "})", lista, acme,
         QStringLiteral("Acme Ibérica"), QStringLiteral("Web"), false, false, M::ninguno},
        {"error numérico no cuenta", R"({"error":3,"entity":"Acme Ibérica"})", lista, acme,
         QStringLiteral("Acme Ibérica"), {}, false, false, M::ninguno},
        {"entidad de espacios, truncada", R"({"entity":"   ","project":"P","acta_truncada":true})", lista, autoNueva,
         {}, {}, true, true, M::ninguno},
        {"otra grafía", R"({"entity":"ACME  iberica.","project":"Web"})", lista, acme,
         QStringLiteral("ACME  iberica."), QStringLiteral("Web"), false, false, M::ninguno},
        {"sin coincidencia", R"({"entity":"Globex","project":"X","acta_truncada":true})", lista, autoNueva,
         QStringLiteral("Globex"), QStringLiteral("X"), false, true, M::sinCoincidenciaExacta},
        {"dos con la misma forma",
         R"({"entity":"Acme Iberica"})",
         {acme, Entity{QStringLiteral("acme2"), QStringLiteral("ACME IBÉRICA"), std::nullopt}}, autoNueva,
         QStringLiteral("Acme Iberica"), {}, false, false, M::sinCoincidenciaExacta},
        {"la propia automática no se empareja por nombre", R"({"entity":"Que decida Seso"})", {autoPropia, acme},
         autoPropia, QStringLiteral("Que decida Seso"), {}, false, false, M::sinCoincidenciaExacta},
        {"lista vacía", R"({"entity":"Acme Ibérica"})", {}, autoNueva, QStringLiteral("Acme Ibérica"), {}, false,
         false, M::sinCoincidenciaExacta},
        {"cliente con nota personal", R"({"entity":"Acme Ibérica","resumen":"Es una nota personal"})", lista,
         autoNueva, QStringLiteral("Acme Ibérica"), {}, false, false, M::paredPersonalCliente},
        {"cliente con el personal de plantilla", R"({"entity":"Acme Ibérica","resumen":"habló el personal"})", lista,
         acme, QStringLiteral("Acme Ibérica"), {}, false, false, M::ninguno},
        {"cliente con personal al principio", R"({"entity":"Acme Ibérica","notas":["Personal nuevo contratado"]})",
         lista, acme, QStringLiteral("Acme Ibérica"), {}, false, false, M::ninguno},
        {"cliente con un posesivo pospuesto en lo hondo",
         R"({"entity":"Acme Ibérica","x":{"y":[1,true,null,"un asunto mío"]}})", lista, autoNueva,
         QStringLiteral("Acme Ibérica"), {}, false, false, M::paredPersonalCliente},
        {"cliente con asuntos personales", R"({"entity":"Acme Ibérica","p":"Temas PERSONALES"})", lista, autoNueva,
         QStringLiteral("Acme Ibérica"), {}, false, false, M::paredPersonalCliente},
        {"cliente con una marca inglesa", R"({"entity":"Acme Ibérica","p":"some Personal-Matters here"})", lista,
         autoNueva, QStringLiteral("Acme Ibérica"), {}, false, false, M::paredPersonalCliente},
        {"cliente que nombra la entidad personal", R"({"entity":"Acme Ibérica","p":"con anselmo personal"})", lista,
         autoNueva, QStringLiteral("Acme Ibérica"), {}, false, false, M::paredPersonalCliente},
        {"personal que nombra un cliente", R"({"entity":"Anselmo Personal","p":"llamar a Nube Norte"})", lista,
         autoNueva, QStringLiteral("Anselmo Personal"), {}, false, false, M::paredPersonalCliente},
        {"personal que solo se nombra a sí misma", R"({"entity":"Anselmo Personal","p":"anselmo personal"})", lista,
         yo, QStringLiteral("Anselmo Personal"), {}, false, false, M::ninguno},
        {"personal con el cliente pegado a otra palabra", R"({"entity":"Casa","p":"nubenorte y acmeiberica"})",
         {casa, acme, nube}, casa, QStringLiteral("Casa"), {}, false, false, M::ninguno},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const DecisionRouting d =
            DecisionRouting::decidir(caso.json ? routing(caso.json) : std::nullopt, caso.entidades);
        EXPECT_EQ(d.seleccion, caso.seleccion);
        EXPECT_EQ(d.entidadSugerida, caso.sugerida);
        EXPECT_EQ(d.proyectoSugerido, caso.proyecto);
        EXPECT_EQ(d.routingFallido, caso.fallido);
        EXPECT_EQ(d.actaTruncada, caso.truncada);
        EXPECT_EQ(d.motivo, caso.motivo);
    }
}

// Every word and phrase of the tables that decide what counts as personal, each where it alone
// decides, beside a neighbouring form that does not: dropping or changing one entry fails here.
TEST(DecisionRouting, CadaPalabraDeLasTablasDecide) {
    const char* plantilla[] = {
        "el",    "la",     "los",     "las",     "un",      "una",     "unos",    "unas",     "de",     "del",
        "al",    "en",     "con",     "sin",     "por",     "para",    "sobre",   "entre",    "mi",     "mis",
        "tu",    "tus",    "su",      "sus",     "nuestro", "nuestra", "nuestros", "nuestras", "este",  "esta",
        "estos", "estas",  "ese",     "esa",     "esos",    "esas",    "aquel",   "aquella",  "otro",   "otra",
        "otros", "otras",  "todo",    "toda",    "todos",   "todas",   "mucho",   "mucha",    "poco",   "poca",
        "nuevo", "nueva",  "mas",     "menos",   "tanto",   "cuanto",  "algun",   "alguna",   "ningun", "ninguna",
        "cada",  "y",      "o"};
    EXPECT_EQ(std::size(plantilla), 63u);
    for (const char* palabra : plantilla) {
        SCOPED_TRACE(palabra);
        // Staff after one of these words, private matters after any other.
        EXPECT_FALSE(DecisionRouting::hablaDeLoPersonal(QStringLiteral("hablamos de %1 personal").arg(QLatin1String(palabra))));
        EXPECT_TRUE(DecisionRouting::hablaDeLoPersonal(QStringLiteral("hablamos de %1x personal").arg(QLatin1String(palabra))));
    }
    struct Caso {
        const char* texto;
        bool personal;
    };
    const Caso palabras[] = {
        {"es mio", true},        {"es mia", true},       {"son mios", true},    {"son mias", true},
        {"es miya", false},      {"es mi", false},       {"personales", true},  {"personalmente", false},
        {"nota personal", true}, {"personal", false},    {"la personal", false}, {"personal y nota", false},
    };
    for (const Caso& c : palabras) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(DecisionRouting::hablaDeLoPersonal(QString::fromUtf8(c.texto)), c.personal);
    }
    const Caso marcas[] = {
        {"personal de anselmo", true},  {"personales de anselmo", true}, {"personal note", true},
        {"personal notes", true},       {"personal matter", true},       {"personal matters", true},
        {"personal stuff", true},       {"personal de ana", false},      {"personal notebook", false},
        {"personal matte", false},      {"personal stuffing", false},    {"personal", false},
    };
    for (const Caso& c : marcas) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(DecisionRouting::mencionaLoPersonal({QString::fromUtf8(c.texto)}, {}), c.personal);
    }
    const Caso nombres[] = {{"Anselmo Personal", true}, {"anselmo  personal.", true}, {"Anselmo Personales", false},
                            {"Anselmo", false}};
    for (const Caso& c : nombres) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(DecisionRouting::esPersonal({QStringLiteral("x"), QString::fromUtf8(c.texto), std::nullopt}), c.personal);
    }
}

TEST(DecisionRouting, AvisosSegunElMotivo) {
    DecisionRouting d{autoNueva, QStringLiteral("Globex"), {}, false, false, M::sinCoincidenciaExacta};
    EXPECT_EQ(d.aviso(), QStringLiteral("Entidad sugerida \"Globex\": no coincide exactamente con ninguna de tu "
                                        "lista, elígela tú."));
    d.motivo = M::paredPersonalCliente;
    EXPECT_EQ(d.aviso(), QStringLiteral("Entidad sugerida \"Globex\": el routing mezcla lo personal con lo de "
                                        "cliente. Elígelo tú: esa pared no se cruza sola."));
    d.motivo = M::ninguno;
    EXPECT_EQ(d.aviso(), std::nullopt);
    d.routingFallido = true;
    EXPECT_EQ(d.aviso(),
              QStringLiteral("No se pudo deducir entidad ni proyecto. Elígelos tú: no se archiva a ciegas."));
}

TEST(DecisionRouting, ElAliasLlevaAlClienteYCuentaComoSuNombre) {
    const TablaAlias alias{{QStringLiteral("ai"), QStringLiteral("ACME Ibérica")}};
    EXPECT_EQ(DecisionRouting::emparejarEntidad(QStringLiteral("AI."), lista, alias), acme);
    EXPECT_EQ(DecisionRouting::emparejarEntidad(QStringLiteral("AI."), lista), std::nullopt);
    const QStringList textos{QStringLiteral("hablar con ai manana")};
    EXPECT_TRUE(DecisionRouting::cruzaLaPared(yo, textos, lista, alias));
    EXPECT_FALSE(DecisionRouting::cruzaLaPared(yo, textos, lista));
    EXPECT_EQ(DecisionRouting::emparejarEntidad(QStringLiteral("  "), lista, alias), std::nullopt);
}

TEST(DecisionRouting, SenalDuraSoloConResultadoDeTexto) {
    struct Caso {
        const char* json;
        SenalDura senal;
    } casos[] = {
        {"{}", std::nullopt},
        {R"({"senal_dura":"coincide"})", std::nullopt},
        {R"({"senal_dura":{"resultado":3,"entidad":"Acme"}})", std::nullopt},
        {R"({"senal_dura":{"entidad":"Acme","padron":"p"}})", std::nullopt},
        {R"({"senal_dura":{"resultado":"empate"}})", QMap<QString, QString>{{QStringLiteral("resultado"), QStringLiteral("empate")}}},
        {R"({"senal_dura":{"resultado":"coincide","entidad":"Acme","padron":7,"otro":"x"}})",
         QMap<QString, QString>{{QStringLiteral("resultado"), QStringLiteral("coincide")},
                                {QStringLiteral("entidad"), QStringLiteral("Acme")}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.json);
        EXPECT_EQ(DecisionRouting::senalDura(routing(caso.json)), caso.senal);
    }
    EXPECT_EQ(DecisionRouting::senalDura(std::nullopt), std::nullopt);
}

TEST(DecisionRouting, ExplicaLaSenal) {
    auto senal = [](const char* resultado, const char* entidad = nullptr) {
        QMap<QString, QString> s{{QStringLiteral("resultado"), QString::fromUtf8(resultado)}};
        if (entidad) s.insert(QStringLiteral("entidad"), QString::fromUtf8(entidad));
        return SenalDura(s);
    };
    EXPECT_EQ(DecisionRouting::explicacionSenal(std::nullopt, QStringLiteral("X")), std::nullopt);
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("coincide", "Acme"), std::nullopt),
              QStringLiteral("Los nombres de la reunión confirman Acme."));
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("coincide"), std::nullopt), std::nullopt);
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("corrige", "Acme"), QString()),
              QStringLiteral("El pipeline proponía otra entidad, pero los nombres de la reunión son de Acme: se ha "
                             "corregido."));
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("corrige", "Acme"), QStringLiteral("Globex")),
              QStringLiteral("El pipeline proponía Globex, pero los nombres de la reunión son de Acme: se ha "
                             "corregido."));
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("empate"), std::nullopt),
              QStringLiteral("Los nombres de la reunión apuntan a dos entidades por igual: elige tú."));
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("pared"), std::nullopt),
              QStringLiteral("La reunión parecía personal pero nombra a gente de un cliente: elige tú."));
    EXPECT_EQ(DecisionRouting::explicacionSenal(senal("otra"), std::nullopt), std::nullopt);
}

TEST(DecisionRouting, UnaPreseleccionPideConfirmarSalvoQueLosNombresLaRespalden) {
    auto senal = [](const char* resultado, const char* entidad) {
        return SenalDura(QMap<QString, QString>{{QStringLiteral("resultado"), QString::fromUtf8(resultado)},
                                                {QStringLiteral("entidad"), QString::fromUtf8(entidad)}});
    };
    struct Caso {
        const char* nombre;
        Entity elegida;
        std::optional<Entity> preseleccionada;
        SenalDura senal;
        bool pide;
    } casos[] = {
        {"coincide con otra grafía", acme, acme, senal("coincide", "ACME iberica"), false},
        {"corrige hacia ella", acme, acme, senal("corrige", "Acme Ibérica"), false},
        {"coincide con otra entidad", acme, acme, senal("coincide", "Nube Norte"), true},
        {"empate", acme, acme, senal("empate", "Acme Ibérica"), true},
        {"sin señal", acme, acme, std::nullopt, true},
        {"la automática", autoNueva, autoNueva, std::nullopt, false},
        {"sin preselección", acme, std::nullopt, std::nullopt, false},
        {"otra que la preseleccionada", nube, acme, std::nullopt, false},
        {"misma id, otro ámbito", Entity{acme.id, acme.name, QStringLiteral("x")}, acme, std::nullopt, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(DecisionRouting::necesitaConfirmacion(caso.elegida, caso.preseleccionada, caso.senal), caso.pide);
    }
}

TEST(DecisionRouting, EntidadYOrigenDelJob) {
    EXPECT_EQ(DecisionRouting::entidadParaJob(acme, lista), acme);
    EXPECT_EQ(DecisionRouting::entidadParaJob(Entity{acme.id, acme.name, QStringLiteral("otro")}, lista), autoNueva);
    EXPECT_EQ(DecisionRouting::entidadParaJob(Entity{QStringLiteral("ida"), QStringLiteral("Ida"), {}}, {autoPropia}),
              autoPropia);

    EXPECT_EQ(DecisionRouting::origenEntidad(autoNueva, acme, true), QStringLiteral("auto"));
    EXPECT_EQ(DecisionRouting::origenEntidad(acme, acme, true), QStringLiteral("manual"));
    EXPECT_EQ(DecisionRouting::origenEntidad(acme, acme, false), QStringLiteral("preseleccion"));
    EXPECT_EQ(DecisionRouting::origenEntidad(nube, acme, false), QStringLiteral("manual"));
}

}  // namespace
