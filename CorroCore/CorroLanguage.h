#pragma once

#include <QString>
#include <QStringList>

namespace corro {

// The language, Spanish or English, in which the program speaks to the user. Decided once per
// process from the language chosen in the settings, else the system's preferred languages; a
// change takes effect at the next launch.
class CorroLanguage {
public:
    // "en", "es".
    static const QStringList& supported();
    // The code in use, "en" or "es"; worked out on first use from any thread.
    static QString code();
    // The preferred languages in order: the list the settings stored under "AppleLanguages" in
    // the preferences file at `preferencias` when it holds at least one text, else the system's.
    static QStringList preferred(const QString& preferencias);
    // The code for an ordered list of preferred languages ("es-MX", "en_GB", ...): the first whose
    // language part is supported; "en" when none is.
    static QString resolve(const QStringList& preferencias);
    static bool isSpanish() { return code() == QLatin1String("es"); }
    static QString pick(const QString& es, const QString& en) { return isSpanish() ? es : en; }
};

}  // namespace corro
