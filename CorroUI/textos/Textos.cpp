#include "CorroUI/textos/Textos.h"

#include "CorroCore/CorroLanguage.h"
#include "CorroUI/textos/Formato.h"
#include "CorroUI/textos/TablaTextos.h"

namespace corro {

namespace {

// Loaded once for the life of the process, like the interface language itself.
const TablaTextos& tabla() {
    static const TablaTextos laTabla = TablaTextos::deIdioma(CorroLanguage::code());
    return laTabla;
}

}  // namespace

QString loc(const char* literal) { return tabla().buscar(QString::fromUtf8(literal)); }

QString locf(const char* formato, const QVariantList& argumentos) {
    static const QLocale idioma(CorroLanguage::code());
    return formatear(loc(formato), argumentos, idioma);
}

}  // namespace corro
