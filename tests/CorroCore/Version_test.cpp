#include "CorroCore/json/ErrorJson.h"
#include "CorroCore/version/PoliticaVersion.h"
#include "CorroCore/version/VersionMinima.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

using corro::ErrorJson;
using corro::PoliticaVersion;
using corro::TrioVersion;
using corro::VersionMinima;

namespace {

TEST(VersionMinima, PartirLeeSoloLasVersionesDelPatron) {
    struct Caso {
        QString texto;
        std::optional<TrioVersion> esperado;
    };
    const Caso casos[] = {
        {"v2", TrioVersion{2, 0, 0}},
        {"V2", std::nullopt},
        {" 1.4.0\n", TrioVersion{1, 4, 0}},
        {"1.2.3-rc.1", TrioVersion{1, 2, 3}},
        {"1-2", TrioVersion{1, 0, 0}},
        {"1.2+7", TrioVersion{1, 2, 0}},
        {"01.002", TrioVersion{1, 2, 0}},
        {"1.2.3-", std::nullopt},
        {"1.2.3+", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"123456789.1", TrioVersion{123456789, 1, 0}},
        {"1234567890.1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1..2", std::nullopt},
        {"x", std::nullopt},
        {"1.2 beta", std::nullopt},
        // Arabic-Indic digits pass the pattern and read as 0.
        {QString::fromUtf8("1.\u0663"), TrioVersion{1, 0, 0}},
        {QString::fromUtf8("\u0661\u0662.5"), TrioVersion{0, 5, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(VersionMinima::partir(c.texto), c.esperado);
    }
}

TEST(VersionMinima, CompararPorMayorMenorYParche) {
    struct Caso {
        QString a, b;
        std::optional<int> esperado;
    };
    const Caso casos[] = {
        {"1.10", "1.9", 1},       {"1.9", "1.10", -1},     {"0", "0.0.1", -1},
        {"1.2", "1.2.0", 0},      {"v1.2.0-beta", "1.2+7", 0}, {"2", "1.99.99", 1},
        {"1.2.4", "1.2.3", 1},    {"1.2", "x", std::nullopt}, {"x", "1.2", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.a + QStringLiteral(" vs ") + c.b).toStdString());
        EXPECT_EQ(VersionMinima::comparar(c.a, c.b), c.esperado);
    }
}

TEST(VersionMinima, PorDebajoDelMinimo) {
    EXPECT_FALSE(VersionMinima::estaPorDebajo("1.4.0", QStringLiteral("1.4")));
    EXPECT_TRUE(VersionMinima::estaPorDebajo("1.4.0", QStringLiteral("1.4.1-beta")));
    EXPECT_FALSE(VersionMinima::estaPorDebajo("1.4.0", QString()));
    EXPECT_FALSE(VersionMinima::estaPorDebajo("1.4.0", std::nullopt));
    EXPECT_FALSE(VersionMinima::estaPorDebajo("raro", QStringLiteral("9")));
    EXPECT_FALSE(VersionMinima::estaPorDebajo("1.0", QStringLiteral("raro")));
}

TEST(PoliticaVersion, LeeElDocumentoDelServidor) {
    const PoliticaVersion p = PoliticaVersion::leer(R"({
        "min_version": " 1.4.0\n", "latest_version": "no-es-version", "store_url": "https://tienda.example/t",
        "message": {"es": "Actualiza", "en": "Update"}, "otra": 3})");
    EXPECT_EQ(p.minima, QStringLiteral(" 1.4.0\n"));
    EXPECT_EQ(p.ultima, QStringLiteral("no-es-version"));
    EXPECT_EQ(p.urlTienda, QUrl(QStringLiteral("https://tienda.example/t")));
    EXPECT_EQ(p.mensaje, (PoliticaVersion::Mensaje{"Actualiza", "Update"}));
}

TEST(PoliticaVersion, DescartaMinimoYTiendaNoValidosSinFallar) {
    struct Caso {
        const char* json;
        bool conMinima;
        bool conTienda;
    };
    const Caso casos[] = {
        {"{}", false, false},
        {R"({"min_version": null, "store_url": null, "message": null, "latest_version": null})", false, false},
        {R"({"min_version": "palabra"})", false, false},
        {R"({"min_version": "V1"})", false, false},
        {R"({"store_url": "http://tienda.example"})", false, false},
        {R"({"store_url": "HTTPS://tienda.example"})", false, false},
        {R"({"store_url": "/relativa"})", false, false},
        {R"({"store_url": "https://tienda.example", "min_version": "2"})", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.json);
        const PoliticaVersion p = PoliticaVersion::leer(c.json);
        EXPECT_EQ(p.minima.has_value(), c.conMinima);
        EXPECT_EQ(p.urlTienda.has_value(), c.conTienda);
    }
    EXPECT_EQ(PoliticaVersion::leer("{}"), PoliticaVersion{});
}

TEST(PoliticaVersion, DocumentosQueNoSeLeen) {
    const char* casos[] = {
        "",
        "no es json",
        "[]",
        R"({"min_version": 2})",
        R"({"latest_version": true})",
        R"({"store_url": {}})",
        R"({"message": {"es": "solo"}})",
        R"({"message": {"en": "only"}})",
        R"({"message": "texto"})",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        EXPECT_THROW(PoliticaVersion::leer(c), ErrorJson);
    }
}

TEST(PoliticaVersion, FormaGuardadaIdaYVuelta) {
    const PoliticaVersion llena{QStringLiteral(" 1.4 "), QStringLiteral("2.0"),
                                QUrl(QStringLiteral("https://tienda.example/a?b=c d")),
                                PoliticaVersion::Mensaje{"á", "a"}};
    const PoliticaVersion casos[] = {llena, PoliticaVersion{}, PoliticaVersion{std::nullopt, QStringLiteral("3"), {}, {}}};
    for (const PoliticaVersion& p : casos) {
        EXPECT_EQ(PoliticaVersion::desdeJson(p.aJson()), p);
    }
    EXPECT_EQ(PoliticaVersion{}.aJson(), QByteArray("{}"));
    const QJsonObject o = QJsonDocument::fromJson(llena.aJson()).object();
    EXPECT_EQ(o.keys(), (QStringList{"mensaje", "minima", "ultima", "urlTienda"}));
    EXPECT_THROW(PoliticaVersion::desdeJson(R"({"mensaje": {"es": "x"}})"), ErrorJson);
    EXPECT_THROW(PoliticaVersion::desdeJson(R"({"urlTienda": 5})"), ErrorJson);
}

}  // namespace
