#include "Plataforma/Escritorio/MenosMovimiento.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace plataforma {

namespace {

bool kdeSinAnimaciones() {
    const QString kdeglobals = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (kdeglobals.isEmpty()) return false;
    const QSettings ajustes(kdeglobals, QSettings::IniFormat);
    bool numero = false;
    const double factor = ajustes.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&numero);
    return numero && factor == 0;
}

bool gnomeSinAnimaciones() {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) return false;
    QProcess p;
    p.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                        QStringLiteral("enable-animations")});
    // A settings daemon that does not answer at once is no reason to hold the start.
    if (!p.waitForFinished(1000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitCode() == 0 && p.readAllStandardOutput().trimmed() == "false";
}

}  // namespace

bool menosMovimiento() { return kdeSinAnimaciones() || gnomeSinAnimaciones(); }

}  // namespace plataforma
