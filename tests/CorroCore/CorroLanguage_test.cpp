#include "CorroCore/CorroLanguage.h"

#include "tests/CorroCore/Impresion.h"

#include <QLocale>

#include <gmock/gmock.h>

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

TEST(CorroLanguage, ElCodigoSeFijaUnaVezDesdeElSistema) {
    const QString esperado = CorroLanguage::resolve(QLocale::system().uiLanguages());
    std::vector<QString> vistos(8);
    std::vector<std::thread> hilos;
    for (auto& visto : vistos) hilos.emplace_back([&visto] { visto = CorroLanguage::code(); });
    for (auto& hilo : hilos) hilo.join();
    for (const QString& visto : vistos) EXPECT_EQ(visto, esperado);

    const QString elegido = CorroLanguage::pick(QStringLiteral("hola"), QStringLiteral("hello"));
    EXPECT_EQ(elegido, esperado == QLatin1String("es") ? QStringLiteral("hola") : QStringLiteral("hello"));
    EXPECT_EQ(CorroLanguage::isSpanish(), esperado == QLatin1String("es"));
}
