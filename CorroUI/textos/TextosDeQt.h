#pragma once

#include <QString>

namespace corro {

// What became of Qt's own texts for the interface language.
enum class TextosDeQt {
    // Qt writes them in English: an English interface needs no catalogue.
    propios,
    instalados,
    // The distribution's translations for the language are not there: they stay in English.
    faltan,
};

// Qt's own texts (the standard dialogs such as the folder chooser and the save dialog, their
// buttons, the text fields' context menus) in the interface language `idioma` ("es", "en"): the
// translations that the distribution ships with Qt, from where Qt keeps them, installed into the
// application, which owns the translator. Done once at start: the language is fixed for the life
// of the process, and a new choice comes with the restart that applies it.
TextosDeQt instalarTextosDeQt(const QString& idioma);

// Where Qt's translations are looked for.
QString carpetaDeTextosDeQt();

}  // namespace corro
