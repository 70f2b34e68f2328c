#include "CorroCore/CorroLanguage.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

namespace corro {

const QStringList& CorroLanguage::supported() {
    static const QStringList codigos{QStringLiteral("en"), QStringLiteral("es")};
    return codigos;
}

QString CorroLanguage::code() {
    // A function-local static is initialised once even when several threads arrive together.
    static const QString codigo = resolve(preferred(plataforma::CarpetasXdg::preferencias()));
    return codigo;
}

QStringList CorroLanguage::preferred(const QString& preferencias) {
    QStringList guardadas;
    for (const QJsonValue& idioma : plataforma::Preferencias::leer(preferencias, QStringLiteral("AppleLanguages")).toArray()) {
        if (idioma.isString()) guardadas.append(idioma.toString());
    }
    return guardadas.isEmpty() ? QLocale::system().uiLanguages() : guardadas;
}

QString CorroLanguage::resolve(const QStringList& preferencias) {
    static const QRegularExpression separador(QStringLiteral("[-_.@]"));
    for (const QString& preferencia : preferencias) {
        const QString idioma = preferencia.section(separador, 0, 0).toLower();
        if (supported().contains(idioma)) return idioma;
    }
    return QStringLiteral("en");
}

}  // namespace corro
