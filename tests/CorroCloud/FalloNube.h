#pragma once

#include "CorroCloud/ErrorNube.h"
#include "tests/fixtures/Esperar.h"

namespace pruebas {

// The server-side error a task ends with.
template <typename T>
corro::ErrorNube errorDe(QCoro::Task<T> tarea) {
    return falloDe<corro::ErrorNube>(std::move(tarea), corro::ErrorNube(corro::ErrorNube::SinHacer{}));
}

}  // namespace pruebas
