#include "CorroAnselmo/GuionUsuario.h"

#include <QCoroProcess>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcGuion, "tertulio.cerebro")

namespace corro {

bool GuionUsuario::esSeguro(const QString& ruta) {
    struct stat st{};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return false;
    const bool seguro = S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (!seguro) qCWarning(lcGuion).noquote() << "no se ejecuta un guion que otros podrían cambiar:" << ruta;
    return seguro;
}

QCoro::Task<bool> GuionUsuario::ejecutar(QString programa, QStringList argumentos, std::chrono::milliseconds limite) {
    // A program that cannot start would otherwise be noticed only when the start times out.
    if (!QFileInfo(programa).isExecutable()) co_return false;
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    proceso.setInputChannelMode(QProcess::ForwardedInputChannel);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    // Its own process group, so that whatever the script started goes down with it.
    proceso.setChildProcessModifier([] { ::setpgid(0, 0); });

    auto corutina = qCoro(proceso);
    // Awaited apart: g++ 12 miscompiles a co_await in a condition next to a later co_await.
    const bool arrancado = co_await corutina.start(QIODevice::ReadWrite, std::chrono::seconds(10));
    if (!arrancado) co_return false;
    const qint64 grupo = proceso.processId();
    const bool acabado = co_await corutina.waitForFinished(limite);
    if (!acabado && proceso.state() != QProcess::NotRunning) {
        qCWarning(lcGuion).noquote() << "el guion" << programa << "pasó de su límite y se detiene";
        ::kill(-static_cast<pid_t>(grupo), SIGKILL);
        co_await corutina.waitForFinished(std::chrono::seconds(5));
        co_return false;
    }
    co_return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

bool GuionUsuario::lanzarDesligado(const QString& programa, const QStringList& argumentos) {
    return QProcess::startDetached(programa, argumentos);
}

}  // namespace corro
