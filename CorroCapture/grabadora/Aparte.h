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
// server) on a thread of its own while the main thread goes on; its result or its exception
// comes back to the awaiting coroutine.
template <typename T>
QCoro::Task<T> aparte(std::function<T()> trabajo) {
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
