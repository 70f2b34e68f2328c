#pragma once

#include <QCoroTask>

#include <exception>

namespace corro {

// How one awaited step ended: its failure, or none when it went through. (A task cannot answer a
// bare exception_ptr: it keeps its own failure in one.)
struct FinPaso {
    std::exception_ptr fallo;
    bool bien() const { return !fallo; }
};

// Awaits `paso` and answers how it ended, never throwing: for a caller that must first check that
// its object still exists before it acts on the outcome.
QCoro::Task<FinPaso> finDe(QCoro::Task<void> paso);

}  // namespace corro
