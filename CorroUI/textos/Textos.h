#pragma once

#include <QString>
#include <QVariantList>

namespace corro {

// Every interface text is a Spanish literal: the key of the translation table of the interface
// language and the text shown when the table lacks it.
QString loc(const char* literal);
// As loc(), then formatted with `argumentos` in the interface language (see formatear()).
QString locf(const char* formato, const QVariantList& argumentos);

}  // namespace corro
