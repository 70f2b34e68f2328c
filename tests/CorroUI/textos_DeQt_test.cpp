// Qt's own texts in the interface language, from the translations the distribution ships.
#include "CorroUI/textos/TextosDeQt.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gmock/gmock.h>

using namespace corro;

namespace {

// English is the language Qt writes its texts in: nothing to install, so nothing missing, even
// where the distribution's English catalogue is an empty file; Spanish installs its catalogue;
// a language without one is missing.
TEST(TextosDeQt, ElInglesNoNecesitaCatalogo) {
    const QString dondeEsta = carpetaDeTextosDeQt() + QStringLiteral("/qt_es.qm");
    ASSERT_TRUE(QFileInfo::exists(dondeEsta)) << "faltan las traducciones de Qt: " << dondeEsta.toStdString();
    ASSERT_FALSE(QFileInfo::exists(carpetaDeTextosDeQt() + QStringLiteral("/qt_sw.qm")));
    struct Caso {
        const char* idioma;
        TextosDeQt esperado;
        const char* cancelar;  // Qt's own button, as the application then translates it
    };
    const Caso casos[] = {
        {"en", TextosDeQt::propios, "Cancel"},
        {"en_GB", TextosDeQt::propios, "Cancel"},
        {"sw", TextosDeQt::faltan, "Cancel"},
        {"es", TextosDeQt::instalados, "Cancelar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        EXPECT_EQ(instalarTextosDeQt(QString::fromUtf8(c.idioma)), c.esperado);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancelar));
    }
}

}  // namespace
