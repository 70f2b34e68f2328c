#include "CorroUI/textos/Formato.h"
#include "CorroUI/textos/TablaTextos.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace corro;

namespace {

struct CasoFormato {
    const char* formato;
    QVariantList argumentos;
    const char* idioma;
    const char* esperado;
};

TEST(Textos, FormateaComoLosTextosDeLaInterfaz) {
    const CasoFormato casos[] = {
        {"%lld min", {5}, "es", "5 min"},
        {"%lld h %02lld min", {2, 7}, "es", "2 h 07 min"},
        {"%02d:%02d", {3, 9}, "en", "03:09"},
        {"%d:%02d:%02d", {1, 2, 3}, "es", "1:02:03"},
        {"Hola, %@.", {QStringLiteral("Ana %d")}, "es", "Hola, Ana %d."},
        {"%.0f %%", {99.6}, "es", "100 %"},
        {"%.1f s", {2.5}, "es", "2,5 s"},
        {"%.1f s", {2.5}, "en", "2.5 s"},
        {"%lld", {1234567}, "es", "1234567"},
        {"%2$@ de %1$@", {QStringLiteral("a"), QStringLiteral("b")}, "en", "b de a"},
        {"%-4d|", {7}, "en", "7   |"},
        {"%03d", {-5}, "en", "-05"},
        {"sin argumento %@", {}, "es", "sin argumento "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        EXPECT_EQ(formatear(QString::fromUtf8(c.formato), c.argumentos, QLocale(QString::fromLatin1(c.idioma))),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(Textos, UnaClaveQueFaltaEnLaTablaSeQuedaEnEspanol) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("en.json"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Grabar": "Record", "Plegar": 3})");
    f.close();
    const TablaTextos tabla = TablaTextos::desdeArchivo(ruta);
    EXPECT_EQ(tabla.buscar(QStringLiteral("Grabar")), QStringLiteral("Record"));
    EXPECT_EQ(tabla.buscar(QStringLiteral("Subiendo…")), QStringLiteral("Subiendo…"));
    EXPECT_EQ(tabla.buscar(QStringLiteral("Plegar")), QStringLiteral("Plegar"));
    EXPECT_EQ(TablaTextos::deIdioma(QStringLiteral("es")).claves().size(), 0);
    EXPECT_EQ(TablaTextos::desdeArchivo(dir.filePath(QStringLiteral("no-existe.json"))).claves().size(), 0);
}

// Every literal handed to loc()/locf() in the interface's code has an English text.
TEST(Textos, CadaTextoDeLaInterfazTieneSuTraduccionInglesa) {
    const TablaTextos ingles = TablaTextos::deIdioma(QStringLiteral("en"));
    const QRegularExpression llamada(QStringLiteral(R"re(\blocf?\(\s*"((?:[^"\\]|\\.)*)")re"));
    QStringList faltan;
    QDirIterator it(QStringLiteral(TERTULIO_FUENTES "/CorroUI"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString codigo = QString::fromUtf8(f.readAll());
        for (const auto& m : llamada.globalMatch(codigo)) {
            QString clave = m.captured(1);
            clave.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\\""), QStringLiteral("\""));
            if (!ingles.contiene(clave)) faltan << clave;
        }
    }
    EXPECT_THAT(faltan, ::testing::IsEmpty()) << faltan.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
