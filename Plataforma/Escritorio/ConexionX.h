#pragma once

#include <QString>

#include <optional>

namespace plataforma {

// Whether the X display the program is about to use can be reached. Asked before the application
// object exists: without a display Qt only aborts, with advice to reinstall that misleads, so the
// program says what is missing and ends instead.
class ConexionX {
public:
    ConexionX() = delete;

    // Why the X display cannot be used. The caller words it, in the user's language.
    struct Falta {
        enum class Motivo { sinDisplay, nadieResponde };
        Motivo motivo;
        QString display;  // DISPLAY as it was, when nobody answers there
    };

    // None when the display can be used.
    static std::optional<Falta> falta();
};

}  // namespace plataforma
