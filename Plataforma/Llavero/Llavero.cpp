#include "Plataforma/Llavero/Llavero.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace plataforma {

namespace {

// A prompt to unlock the keyring waits for the user; past this the call gives up.
constexpr auto kLimite = std::chrono::minutes(2);

struct Resultado {
    QKeychain::Error error = QKeychain::OtherError;
    QString mensaje;
    QByteArray datos;
};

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

Resultado ejecutar(std::function<QKeychain::Job*()> crear,
                   std::function<void(QKeychain::Job&, Resultado&)> alTerminar = {}) {
    auto promesa = std::make_shared<std::promise<Resultado>>();
    std::future<Resultado> futuro = promesa->get_future();
    QMetaObject::invokeMethod(&hiloDelLlavero(), [crear = std::move(crear), alTerminar = std::move(alTerminar), promesa] {
        QKeychain::Job* job = crear();
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, [alTerminar, promesa](QKeychain::Job* j) {
            Resultado r{j->error(), j->errorString(), {}};
            if (alTerminar) alTerminar(*j, r);
            promesa->set_value(std::move(r));
        });
        job->start();
    });
    if (futuro.wait_for(kLimite) != std::future_status::ready)
        return Resultado{QKeychain::OtherError, QCoreApplication::translate("Llavero", "sin respuesta"), {}};
    return futuro.get();
}

}  // namespace

ErrorLlavero::ErrorLlavero(int codigo, QString mensaje)
    : codigo_(codigo), mensaje_(std::move(mensaje)),
      what_("llavero " + std::to_string(codigo) + (mensaje_.isEmpty() ? "" : ": " + mensaje_.toStdString())) {}

Llavero::Llavero(QString servicio, QString cuenta) : servicio_(std::move(servicio)), cuenta_(std::move(cuenta)) {}

std::optional<QByteArray> Llavero::leer() const {
    const Resultado r = ejecutar(
        [s = servicio_, c = cuenta_] {
            auto* job = new QKeychain::ReadPasswordJob(s);
            job->setKey(c);
            return job;
        },
        [](QKeychain::Job& j, Resultado& res) { res.datos = static_cast<QKeychain::ReadPasswordJob&>(j).binaryData(); });
    if (r.error != QKeychain::NoError) return std::nullopt;
    return r.datos;
}

void Llavero::guardar(const QByteArray& datos) const {
    const Resultado r = ejecutar([s = servicio_, c = cuenta_, datos] {
        auto* job = new QKeychain::WritePasswordJob(s);
        job->setKey(c);
        job->setTextData(QString::fromUtf8(datos));
        return job;
    });
    if (r.error != QKeychain::NoError) throw ErrorLlavero(r.error, r.mensaje);
}

void Llavero::borrar() const {
    const Resultado r = ejecutar([s = servicio_, c = cuenta_] {
        auto* job = new QKeychain::DeletePasswordJob(s);
        job->setKey(c);
        return job;
    });
    if (r.error != QKeychain::NoError && r.error != QKeychain::EntryNotFound) throw ErrorLlavero(r.error, r.mensaje);
}

}  // namespace plataforma
