#include "CorroUI/textos/TextosDeQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corro {

QString carpetaDeTextosDeQt() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

TextosDeQt instalarTextosDeQt(const QString& idioma) {
    const QLocale lugar(idioma);
    if (lugar.language() == QLocale::English) return TextosDeQt::propios;
    // "qt_<idioma>" gathers the catalogues of every Qt module (qtbase, qtdeclarative, ...).
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(lugar, QStringLiteral("qt"), QStringLiteral("_"), carpetaDeTextosDeQt()) ||
        !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return TextosDeQt::faltan;
    }
    return TextosDeQt::instalados;
}

}  // namespace corro
