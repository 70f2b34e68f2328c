#pragma once

#include <QString>

namespace plataforma {

// Who keeps a copy of the program up to date.
enum class TipoCopia {
    deUsuario,       // the per-user installation: it updates itself
    paqueteSistema,  // under /usr or /opt: the system's package manager
    compilacion,     // a build tree or a loose copy: nobody
};

// The kind of copy `programa` is, links resolved.
TipoCopia tipoCopia(const QString& programa);

}  // namespace plataforma
