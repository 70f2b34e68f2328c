#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>

namespace corro {

// Runs the knowledge base's own scripts (the routing script, the archiving worker), which live
// in the user's folders. Every value reaches the script as its own argument, never inside the
// command text, and only scripts nobody else could have changed are run.
class GuionUsuario {
public:
    // A regular file owned by the user running us and not writable by group or others.
    static bool esSeguro(const QString& ruta);

    // Runs `programa` with `argumentos`, input inherited and output discarded, and answers
    // whether it exited with status 0. Past `limite` its whole process group is killed and the
    // answer is false.
    static QCoro::Task<bool> ejecutar(QString programa, QStringList argumentos, std::chrono::milliseconds limite);

    // Starts `programa` without waiting for it; true when it started.
    static bool lanzarDesligado(const QString& programa, const QStringList& argumentos);
};

}  // namespace corro
