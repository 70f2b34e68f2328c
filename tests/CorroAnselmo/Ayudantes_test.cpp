#include "CorroAnselmo/Acta.h"
#include "CorroAnselmo/ArchivarEnCerebro.h"
#include "CorroAnselmo/AtribucionRouting.h"
#include "CorroCore/servicios/CerebroAutomatico.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace corro;

namespace {

ObjetoRouting routing(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(ActaSinVoz, ReconoceLaCabeceraSoloComoPrimeraLineaConTexto) {
    struct Caso {
        const char* nombre;
        QString markdown;
        bool sinVoz;
    } casos[] = {
        {"blancos, mayúsculas, acento y espacios alrededor", QStringLiteral("\n \t\n  # Grabación sin voz reconocible \t\nresto"), true},
        {"exacta", QStringLiteral("# grabacion sin voz reconocible"), true},
        {"tras CR LF", QStringLiteral("\r\n\r\n# GRABACIÓN SIN VOZ RECONOCIBLE\r\n"), true},
        {"tras separadores Unicode", QStringLiteral("\u2028\u0085\u000B\u000C\u2029# grabacion sin voz reconocible"), true},
        {"espacio de no separación alrededor", QStringLiteral("\u00A0# grabacion sin voz reconocible\u00A0"), true},
        {"dos espacios entre palabras", QStringLiteral("# grabacion  sin voz reconocible"), false},
        {"vacío", QString(), false},
        {"solo blancos", QStringLiteral("\n  \n\t\r\n"), false},
        {"la cabecera en la segunda línea", QStringLiteral("# Reunión de equipo\n# grabacion sin voz reconocible"), false},
        {"el separador de línea parte la cabecera", QStringLiteral("# grabacion sin\u2028voz reconocible"), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(Acta::esSinVoz(caso.markdown), caso.sinVoz);
    }
}

TEST(ActaNombreFicheroJob, SoloLetrasNumerosGuionesYSubrayados) {
    struct Caso {
        QString id;
        QString fichero;
    } casos[] = {
        {QStringLiteral("corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b"), QStringLiteral("corro-0f8e2b1c-3a4d-4e5f-9a6b-7c8d9e0f1a2b.json")},
        {QStringLiteral("a b/c.d"), QStringLiteral("a-b-c-d.json")},
        {QString(), QStringLiteral("job.json")},
        {QStringLiteral("año_Ñandú-1"), QStringLiteral("año_Ñandú-1.json")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("------etc-passwd.json")},
        {QStringLiteral("nin\u0303o"), QStringLiteral("nin\u0303o.json")},  // the accent belongs to its letter
        {QStringLiteral("x$(rm)"), QStringLiteral("x--rm-.json")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.id.toStdString());
        EXPECT_EQ(Acta::nombreFicheroJob(caso.id), caso.fichero);
    }
}

TEST(ActaRutasJob, LaRutaDelActaSoloCuandoVaSola) {
    const QString ruta = QStringLiteral("/c/corro-x.acta.md");
    EXPECT_EQ(Acta::rutasJob(ruta, false), (QMap<QString, QString>{{QStringLiteral("clean_path"), ruta}}));
    EXPECT_EQ(Acta::rutasJob(ruta, true),
              (QMap<QString, QString>{{QStringLiteral("clean_path"), ruta}, {QStringLiteral("acta_path"), ruta}}));
}

TEST(ActaConfianza, SoloLasTresConocidas) {
    struct Caso {
        std::optional<QString> entrada;
        std::optional<QString> salida;
    } casos[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("Medium\n"), QStringLiteral("medium")},
        {QStringLiteral("  HIGH "), QStringLiteral("high")},
        {QStringLiteral("low"), QStringLiteral("low")},
        {QStringLiteral("very high"), std::nullopt},
        {QStringLiteral("0.9"), std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entrada.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(Acta::confianzaValida(caso.entrada), caso.salida);
    }
}

TEST(AtribucionRouting, LeeElMetodoSoloSiEsUnoDeLosTres) {
    const Atribucion porDefecto{Atribucion::Metodo::pistas, {}, 0, 0};
    struct Caso {
        const char* json;
        Atribucion esperada;
    } casos[] = {
        {nullptr, porDefecto},
        {"{}", porDefecto},
        {R"({"atribucion_pista":"mic","atribucion_trozos":3})", porDefecto},
        {R"({"atribucion_metodo":7,"atribucion_pista":"mic"})", porDefecto},
        {R"({"atribucion_metodo":"Pistas","atribucion_pista":"mic","atribucion_trozos":3})", porDefecto},
        {R"({"atribucion_metodo":"pistas","atribucion_pista":"mic","atribucion_trozos":3,"atribucion_hablantes":2})",
         {Atribucion::Metodo::pistas, QStringLiteral("mic"), 3, 2}},
        {R"({"atribucion_metodo":"pista_unica","atribucion_trozos":"3","atribucion_hablantes":2.5})",
         {Atribucion::Metodo::pistaUnica, {}, 0, 0}},
        {R"({"atribucion_metodo":"sin_atribucion","atribucion_pista":5,"atribucion_hablantes":4})",
         {Atribucion::Metodo::sinAtribucion, {}, 0, 4}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.json ? caso.json : "<none>");
        EXPECT_EQ(AtribucionRouting::leer(caso.json ? routing(caso.json) : std::nullopt), caso.esperada);
    }
}

TEST(AtribucionRouting, ElJobLlevaMetodoYPistaSalvoConPistas) {
    using M = Atribucion::Metodo;
    // Material that never got an attribution from the server archives as separated by tracks.
    EXPECT_TRUE(AtribucionRouting::camposDelJob(MaterialCerebro{}.atribucion).isEmpty());
    EXPECT_TRUE(AtribucionRouting::camposDelJob({M::pistas, QStringLiteral("mic"), 3, 2}).isEmpty());
    const QMap<QString, QString> unica{{QStringLiteral("atribucion_metodo"), QStringLiteral("pista_unica")},
                                       {QStringLiteral("atribucion_pista"), QString()}};
    EXPECT_EQ(AtribucionRouting::camposDelJob({M::pistaUnica, {}, 3, 2}), unica);
    const QMap<QString, QString> sin{{QStringLiteral("atribucion_metodo"), QStringLiteral("sin_atribucion")},
                                     {QStringLiteral("atribucion_pista"), QStringLiteral("sistema")}};
    EXPECT_EQ(AtribucionRouting::camposDelJob({M::sinAtribucion, QStringLiteral("sistema"), 0, 0}), sin);
}

TEST(ArchivarEnCerebro, EncendidoSalvoUnFalseGuardado) {
    QTemporaryDir dir;
    plataforma::Preferencias preferencias(dir.filePath(QStringLiteral("preferencias.json")));
    EXPECT_TRUE(ArchivarEnCerebro::activo(preferencias));
    preferencias.poner(ArchivarEnCerebro::clave, QStringLiteral("no"));
    EXPECT_TRUE(ArchivarEnCerebro::activo(preferencias));
    preferencias.poner(ArchivarEnCerebro::clave, false);
    EXPECT_FALSE(ArchivarEnCerebro::activo(preferencias));
    preferencias.poner(ArchivarEnCerebro::clave, true);
    EXPECT_TRUE(ArchivarEnCerebro::activo(preferencias));
}

// No knowledge-base folder: the archive is not set up, whatever the switch says, until the
// folder appears.
TEST(ArchivarEnCerebro, SinLaCarpetaDelCerebroNoHayArchivo) {
    QTemporaryDir dir;
    plataforma::Preferencias preferencias(dir.filePath(QStringLiteral("preferencias.json")));
    const QString cerebro = dir.filePath(QStringLiteral("brumaria-recorder"));
    EXPECT_FALSE(ArchivarEnCerebro::activo(preferencias, cerebro));
    ASSERT_TRUE(QDir().mkpath(cerebro));
    EXPECT_TRUE(ArchivarEnCerebro::activo(preferencias, cerebro));
    preferencias.poner(ArchivarEnCerebro::clave, false);
    EXPECT_FALSE(ArchivarEnCerebro::activo(preferencias, cerebro));
}

TEST(TiposCerebro, IgualdadYNombreDeEntidad) {
    EXPECT_NE(EstadoCerebro(EstadoCerebro::Aparcada{QStringLiteral("a")}),
              EstadoCerebro(EstadoCerebro::Aparcada{QStringLiteral("b")}));
    EXPECT_EQ(EstadoCerebro(EstadoCerebro::Apagado{}), EstadoCerebro(EstadoCerebro::Apagado{}));
    EXPECT_EQ(EstadoCerebro(EstadoCerebro::EnCola{}).tipo(), EstadoCerebro::Tipo::enCola);

    SugerenciaCerebro sugerencia;
    sugerencia.entidades = {{QStringLiteral("x"), QStringLiteral("Primera")}, {QStringLiteral("x"), QStringLiteral("Segunda")}};
    EXPECT_EQ(sugerencia.nombre(QStringLiteral("x")), QStringLiteral("Primera"));
    EXPECT_EQ(sugerencia.nombre(QStringLiteral("otra")), QStringLiteral("otra"));
}

}  // namespace
