#include "CorroCore/CorroLanguage.h"

#include <QLocale>
#include <QRegularExpression>

namespace corro {

const QStringList& CorroLanguage::supported() {
    static const QStringList codigos{QStringLiteral("en"), QStringLiteral("es")};
    return codigos;
}

namespace {

QStringList& propiosGuardados() {
    static QStringList propios;
    return propios;
}

}  // namespace

void CorroLanguage::usarPropios(QStringList propios) { propiosGuardados() = std::move(propios); }

QString CorroLanguage::code() {
    // A function-local static is initialised once even when several threads arrive together.
    static const QString codigo =
        resolve(propiosGuardados().isEmpty() ? QLocale::system().uiLanguages() : propiosGuardados());
    return codigo;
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
