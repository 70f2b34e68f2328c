#include "CorroCore/asincronia/Lanzador.h"

#include "CorroCore/asincronia/Cancelacion.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTareas, "tertulio.tareas")

namespace corro {

namespace {

QCoro::Task<void> vigilar(QString nombre, QCoro::Task<void> tarea, AlFallarTarea alFallar) {
    std::exception_ptr fallo;
    try {
        co_await std::move(tarea);
    } catch (const TareaCancelada&) {
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!fallo) co_return;
    if (alFallar) {
        alFallar(nombre, fallo);
    } else {
        qCWarning(lcTareas).noquote() << "la tarea" << nombre << "falló:" << textoDeFallo(fallo);
    }
}

}  // namespace

void lanzar(QString nombre, QCoro::Task<void> tarea, AlFallarTarea alFallar) {
    // QCoro tasks start at once; the watcher's own frame outlives its discarded handle.
    vigilar(std::move(nombre), std::move(tarea), std::move(alFallar));
}

QString textoDeFallo(std::exception_ptr fallo) {
    try {
        if (fallo) std::rethrow_exception(fallo);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("fallo desconocido");
}

}  // namespace corro
