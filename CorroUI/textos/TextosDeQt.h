#pragma once

#include <QString>

class QTranslator;

namespace corro {

// Qt's own texts (the standard dialogs such as the folder chooser and the save dialog, their
// buttons, the text fields' context menus) in the interface language `idioma` ("es", "en"): the
// translations that the distribution ships with Qt, from where Qt keeps them, installed into the
// application. Done once at start: the language is fixed for the life of the process, and a new
// choice comes with the restart that applies it.
//
// The translator installed, owned by the application; none when Qt's translations for `idioma`
// are not there, and Qt's texts then stay in English.
QTranslator* instalarTextosDeQt(const QString& idioma);

// Where Qt's translations are looked for.
QString carpetaDeTextosDeQt();

}  // namespace corro
