#include "CorroCore/CorroLanguage.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "tests/CorroCore/Impresion.h"
#include "tests/fixtures/HogarTemporal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <gmock/gmock.h>

#include <cstdio>
#include <thread>
#include <vector>

using namespace corro;

TEST(CorroLanguage, ResolverPorLaParteDeIdioma) {
    struct Caso {
        QStringList preferencias;
        const char* codigo;
    };
    const Caso casos[] = {
        {{"fr-FR", "de"}, "en"},
        {{"es-MX", "en-US"}, "es"},
        {{"en-GB", "es-ES"}, "en"},
        {{"pt-BR", "es"}, "es"},
        {{"es_ES.UTF-8"}, "es"},
        {{"es-419"}, "es"},
        {{"ES"}, "es"},
        {{"C"}, "en"},
        {{}, "en"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(traza(c.preferencias.join(u',')));
        EXPECT_EQ(CorroLanguage::resolve(c.preferencias), QString::fromLatin1(c.codigo));
    }
    EXPECT_EQ(CorroLanguage::supported(), (QStringList{"en", "es"}));
}

TEST(CorroLanguage, LaListaGuardadaVaAntesQueLaDelSistema) {
    const QStringList sistema = QLocale::system().uiLanguages();
    struct Caso {
        const char* contenido;  // nullptr: no preferences file
        QStringList preferidas;
    };
    const Caso casos[] = {
        {R"({"AppleLanguages":["es"]})", {"es"}},
        {R"({"AppleLanguages":["en","es"],"corro.language":"en"})", {"en", "es"}},
        {R"({"AppleLanguages":[3,"es"]})", {"es"}},
        {R"({"AppleLanguages":[]})", sistema},
        {R"({"AppleLanguages":"es"})", sistema},
        {R"({"corro.language":"es"})", sistema},
        {"no es json", sistema},
        {nullptr, sistema},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contenido ? c.contenido : "<sin fichero>");
        pruebas::HogarTemporal hogar;
        const QString ruta = hogar.configuracion() + QStringLiteral("/preferencias.json");
        if (c.contenido) {
            QFile fichero(ruta);
            ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
            fichero.write(c.contenido);
        }
        EXPECT_EQ(CorroLanguage::preferred(ruta), c.preferidas);
        // Reading the choice leaves a damaged file where it is, for the store to deal with.
        EXPECT_EQ(QFile::exists(ruta), c.contenido != nullptr);
    }
}

// A fresh process works the code out from the stored choice, whatever the system's language.
TEST(CorroLanguage, UnProcesoNuevoHablaElIdiomaElegido) {
    if (qEnvironmentVariableIsSet("TERTULIO_IDIOMA_HIJO")) {
        std::printf("codigo=%s\n", qPrintable(CorroLanguage::code()));
        return;
    }
    struct Caso {
        const char* guardado;
        const char* sistema;
    };
    for (const Caso& c : {Caso{"es", "en_US.UTF-8"}, Caso{"en", "es_ES.UTF-8"}}) {
        SCOPED_TRACE(c.guardado);
        pruebas::HogarTemporal hogar;
        QFile fichero(hogar.configuracion() + QStringLiteral("/Tertulio/preferencias.json"));
        ASSERT_TRUE(QDir().mkpath(hogar.configuracion() + QStringLiteral("/Tertulio")));
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.write(QStringLiteral(R"({"AppleLanguages":["%1"]})").arg(QLatin1String(c.guardado)).toUtf8());
        fichero.close();

        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TERTULIO_IDIOMA_HIJO"), QStringLiteral("1"));
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            entorno.insert(QLatin1String(variable), QLatin1String(c.sistema));
        }
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=CorroLanguage.UnProcesoNuevoHablaElIdiomaElegido")});
        ASSERT_TRUE(hijo.waitForFinished(60000));
        EXPECT_EQ(hijo.exitCode(), 0);
        EXPECT_THAT(hijo.readAllStandardOutput().toStdString(),
                    ::testing::HasSubstr(std::string("codigo=") + c.guardado + "\n"));
    }
}

TEST(CorroLanguage, ElCodigoSeFijaUnaVezDesdeElSistema) {
    const QString esperado = CorroLanguage::resolve(CorroLanguage::preferred(plataforma::CarpetasXdg::preferencias()));
    std::vector<QString> vistos(8);
    std::vector<std::thread> hilos;
    for (auto& visto : vistos) hilos.emplace_back([&visto] { visto = CorroLanguage::code(); });
    for (auto& hilo : hilos) hilo.join();
    for (const QString& visto : vistos) EXPECT_EQ(visto, esperado);

    const QString elegido = CorroLanguage::pick(QStringLiteral("hola"), QStringLiteral("hello"));
    EXPECT_EQ(elegido, esperado == QLatin1String("es") ? QStringLiteral("hola") : QStringLiteral("hello"));
    EXPECT_EQ(CorroLanguage::isSpanish(), esperado == QLatin1String("es"));
}
