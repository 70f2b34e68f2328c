#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

namespace corro {

using AlFallarTarea = std::function<void(const QString& nombre, std::exception_ptr fallo)>;

// Starts a task that nobody awaits and awaits it, so that its failure is reported instead of
// lost. A cancelled task ends quietly. Without `alFallar` the failure goes to the log.
void lanzar(QString nombre, QCoro::Task<void> tarea, AlFallarTarea alFallar = {});

// Text of a failure for logs and banners: what() of a std::exception, else a generic text.
QString textoDeFallo(std::exception_ptr fallo);

}  // namespace corro
