#pragma once

#include <QString>
#include <QStringList>

namespace corro {

// Folds a text the way a Spanish reader compares words: lower case, with accents and the tilde
// of ñ removed ("Grabación" and "grabacion" fold alike).
QString plegar(const QString& texto);

// The user-perceived characters of a text (a letter with its combining accents is one).
QStringList grafemas(const QString& texto);

// Whether a character, as grafemas() gives it, is a letter or a number in the Unicode sense.
bool esLetraONumero(const QString& grafema);

}  // namespace corro
