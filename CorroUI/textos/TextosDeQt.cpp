#include "CorroUI/textos/TextosDeQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corro {

QString carpetaDeTextosDeQt() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* instalarTextosDeQt(const QString& idioma) {
    // "qt_<idioma>" gathers the catalogues of every Qt module (qtbase, qtdeclarative, ...).
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(QLocale(idioma), QStringLiteral("qt"), QStringLiteral("_"), carpetaDeTextosDeQt()) ||
        !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return nullptr;
    }
    return traductor;
}

}  // namespace corro
