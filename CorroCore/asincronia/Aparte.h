#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace corro {

// Runs a blocking piece of work (stopping the sources, draining the writer, asking the sound
// server or another outside service) on a thread of its own while the calling thread goes on;
// the future ends with its result or its exception. A thread of its own rather than the shared
// pool: work that waits on a stuck service must not hold up the pool, which the program waits
// for when it ends.
template <typename T>
QFuture<T> enHilo(std::function<T()> trabajo) {
    auto promesa = std::make_shared<QPromise<T>>();
    QFuture<T> futuro = promesa->future();
    promesa->start();
    QThread* hilo = QThread::create([promesa, trabajo = std::move(trabajo)] {
        try {
            if constexpr (std::is_void_v<T>) {
                trabajo();
            } else {
                promesa->addResult(trabajo());
            }
        } catch (...) {
            promesa->setException(std::current_exception());
        }
        promesa->finish();
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
    return futuro;
}

// The same work awaited: its result or its exception comes back to the awaiting coroutine.
template <typename T>
QCoro::Task<T> aparte(std::function<T()> trabajo) {
    QFuture<T> futuro = enHilo<T>(std::move(trabajo));
    auto terminado = qCoro(futuro).waitForFinished();
    co_await std::move(terminado);
    futuro.waitForFinished();  // rethrows the work's exception
    if constexpr (!std::is_void_v<T>) co_return futuro.result();
}

// The same work when nobody waits for it.
inline void enSegundoPlano(std::function<void()> trabajo) {
    QThread* hilo = QThread::create(std::move(trabajo));
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
}

}  // namespace corro
