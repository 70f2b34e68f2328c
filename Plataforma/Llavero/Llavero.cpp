#include "Plataforma/Llavero/Llavero.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace plataforma {

namespace {

// qtkeychain queues its jobs on an executor that lives in the thread of the first job, so every
// job must run in one thread that lives as long as the process. It is never stopped: it holds
// nothing that needs tearing down, and the process ends with it.
QObject& hiloDelLlavero() {
    static QObject* const receptor = [] {
        auto* hilo = new QThread;
        hilo->setObjectName(QStringLiteral("llavero"));
        auto* r = new QObject;
        r->moveToThread(hilo);
        hilo->start();
        return r;
    }();
    return *receptor;
}

// Runs the job made by `crear` on the keyring's thread; `alTerminar` turns a finished job into
// the future's value, or throws ErrorLlavero. Whichever comes first ends the future: the job's
// end or the time limit; the other is then ignored (both happen on the keyring's thread).
template <typename T>
QFuture<T> ejecutar(std::chrono::milliseconds limite, std::function<QKeychain::Job*()> crear,
                    std::function<T(QKeychain::Job&)> alTerminar) {
    auto promesa = std::make_shared<QPromise<T>>();
    QFuture<T> futuro = promesa->future();
    promesa->start();
    QMetaObject::invokeMethod(&hiloDelLlavero(), [limite, crear = std::move(crear), alTerminar = std::move(alTerminar), promesa] {
        auto terminada = std::make_shared<bool>(false);
        QKeychain::Job* job = crear();
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, [alTerminar, promesa, terminada](QKeychain::Job* j) {
            if (std::exchange(*terminada, true)) return;
            try {
                if constexpr (std::is_void_v<T>) {
                    alTerminar(*j);
                } else {
                    promesa->addResult(alTerminar(*j));
                }
            } catch (...) {
                promesa->setException(std::current_exception());
            }
            promesa->finish();
        });
        QTimer::singleShot(limite, &hiloDelLlavero(), [promesa, terminada] {
            if (std::exchange(*terminada, true)) return;
            promesa->setException(std::make_exception_ptr(
                ErrorLlavero(QKeychain::OtherError, QCoreApplication::translate("Llavero", "sin respuesta"))));
            promesa->finish();
        });
        job->start();
    });
    return futuro;
}

void comprobar(const QKeychain::Job& job, bool nadaEsBien = false) {
    if (job.error() == QKeychain::NoError || (nadaEsBien && job.error() == QKeychain::EntryNotFound)) return;
    throw ErrorLlavero(job.error(), job.errorString());
}

}  // namespace

ErrorLlavero::ErrorLlavero(int codigo, QString mensaje)
    : codigo_(codigo), mensaje_(std::move(mensaje)),
      what_("llavero " + std::to_string(codigo) + (mensaje_.isEmpty() ? "" : ": " + mensaje_.toStdString())) {}

Llavero::Llavero(QString servicio, QString cuenta, std::chrono::milliseconds limite)
    : servicio_(std::move(servicio)), cuenta_(std::move(cuenta)), limite_(limite) {}

QFuture<std::optional<QByteArray>> Llavero::leer() const {
    return ejecutar<std::optional<QByteArray>>(
        limite_,
        [s = servicio_, c = cuenta_] {
            auto* job = new QKeychain::ReadPasswordJob(s);
            job->setKey(c);
            return job;
        },
        [](QKeychain::Job& j) -> std::optional<QByteArray> {
            if (j.error() == QKeychain::EntryNotFound) return std::nullopt;
            comprobar(j);
            return static_cast<QKeychain::ReadPasswordJob&>(j).binaryData();
        });
}

QFuture<void> Llavero::guardar(const QByteArray& datos) const {
    return ejecutar<void>(
        limite_,
        [s = servicio_, c = cuenta_, datos] {
            auto* job = new QKeychain::WritePasswordJob(s);
            job->setKey(c);
            job->setTextData(QString::fromUtf8(datos));
            return job;
        },
        [](QKeychain::Job& j) { comprobar(j); });
}

QFuture<void> Llavero::borrar() const {
    return ejecutar<void>(
        limite_,
        [s = servicio_, c = cuenta_] {
            auto* job = new QKeychain::DeletePasswordJob(s);
            job->setKey(c);
            return job;
        },
        [](QKeychain::Job& j) { comprobar(j, true); });
}

}  // namespace plataforma
