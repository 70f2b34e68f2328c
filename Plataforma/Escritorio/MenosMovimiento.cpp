#include "Plataforma/Escritorio/MenosMovimiento.h"

#include <QCoroProcess>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <chrono>

namespace plataforma {

namespace {

constexpr auto kLimite = std::chrono::seconds(5);

bool kdeSinAnimaciones() {
    const QString kdeglobals = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (kdeglobals.isEmpty()) return false;
    const QSettings ajustes(kdeglobals, QSettings::IniFormat);
    bool numero = false;
    const double factor = ajustes.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&numero);
    return numero && factor == 0;
}

QCoro::Task<bool> gnomeSinAnimaciones() {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) co_return false;
    QProcess p;
    p.setProgram(gsettings);
    p.setArguments({QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")});
    auto corutina = qCoro(p);
    // Awaited apart: g++ 12 miscompiles a co_await in a condition next to a later co_await.
    const bool arrancado = co_await corutina.start(QIODevice::ReadOnly, kLimite);
    if (!arrancado) co_return false;
    const bool acabado = co_await corutina.waitForFinished(kLimite);
    // A settings daemon that does not answer soon is taken as saying nothing.
    if (!acabado) {
        p.kill();
        co_await corutina.waitForFinished(kLimite);
        co_return false;
    }
    co_return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
        p.readAllStandardOutput().trimmed() == "false";
}

}  // namespace

QCoro::Task<bool> menosMovimiento() {
    if (kdeSinAnimaciones()) co_return true;
    co_return co_await gnomeSinAnimaciones();
}

}  // namespace plataforma
