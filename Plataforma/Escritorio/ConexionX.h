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

    // Why the X display cannot be used (no DISPLAY, or nobody answers there); none when it can.
    static std::optional<QString> falta();
};

}  // namespace plataforma
