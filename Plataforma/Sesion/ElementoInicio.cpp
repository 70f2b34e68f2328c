#include "Plataforma/Sesion/ElementoInicio.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace plataforma {

QString ElementoInicio::ruta() {
    // The config home is the folder that holds Tertulio's own configuration folder.
    return QFileInfo(CarpetasXdg::configuracion()).path() + QStringLiteral("/autostart/tertulio.desktop");
}

bool ElementoInicio::activo() {
    const QFileInfo info(ruta());
    if (!info.isFile()) return false;
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool enGrupo = false;
    while (!f.atEnd()) {
        const QByteArray linea = f.readLine().trimmed();
        if (linea.startsWith('[')) {
            enGrupo = linea == "[Desktop Entry]";
        } else if (enGrupo && (linea == "Hidden=true" || linea == "X-GNOME-Autostart-enabled=false")) {
            return false;
        }
    }
    return true;
}

QString ElementoInicio::exec(const QString& programa) {
    QString entrecomillado = QStringLiteral("\"");
    for (const QChar c : programa) {
        if (c.category() == QChar::Other_Control) return {};
        // Inside quotes these four are escaped; the format's own field codes start with '%'.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            entrecomillado += QLatin1Char('\\');
        }
        entrecomillado += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
    }
    entrecomillado += QLatin1Char('"');
    // The value is itself a string of the format, whose escape character is the backslash.
    return entrecomillado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

bool ElementoInicio::registrar(const QString& programa) {
    const QString linea = exec(programa);
    if (linea.isEmpty()) return false;
    if (!QDir().mkpath(QFileInfo(ruta()).path())) return false;
    QSaveFile f(ruta());
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QString entrada = QStringLiteral(
                                "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Tertulio\n"
                                "Exec=%1\n"
                                "Icon=tertulio\n"
                                "Terminal=false\n"
                                "X-GNOME-Autostart-enabled=true\n"
                                // The tray icon needs the desktop's panel to be up.
                                "X-GNOME-Autostart-Delay=5\n"
                                "X-KDE-autostart-after=panel\n")
                                .arg(linea);
    f.write(entrada.toUtf8());
    return f.commit();
}

bool ElementoInicio::quitar() {
    const QString r = ruta();
    if (!QFileInfo(r).exists() && !QFileInfo(r).isSymLink()) return true;
    return QFile::remove(r);
}

bool ElementoInicio::instalado(const QString& programa, const QString& home) {
    const QString ruta = QDir::cleanPath(QFileInfo(programa).absoluteFilePath());
    const QString local = QDir::cleanPath(home) + QStringLiteral("/.local/");
    return ruta.startsWith(QLatin1String("/usr/")) || ruta.startsWith(QLatin1String("/opt/")) ||
           (!home.isEmpty() && ruta.startsWith(local));
}

}  // namespace plataforma
