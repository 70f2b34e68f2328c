#include "Plataforma/Sesion/ElementoInicio.h"

#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Sesion/TipoCopia.h"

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
    // Read as the desktop-entry format reads it: comments skipped, blanks around '=' ignored,
    // keys exact, booleans "true"/"false" (GLib's readers take "1"/"0" too), the main group only.
    bool enGrupo = false;
    while (!f.atEnd()) {
        const QByteArray linea = f.readLine().trimmed();
        if (linea.isEmpty() || linea.startsWith('#')) continue;
        if (linea.startsWith('[')) {
            enGrupo = linea == "[Desktop Entry]";
            continue;
        }
        const qsizetype igual = linea.indexOf('=');
        if (!enGrupo || igual < 0) continue;
        const QByteArray clave = linea.left(igual).trimmed();
        const QByteArray valor = linea.mid(igual + 1).trimmed();
        if (clave == "Hidden" && (valor == "true" || valor == "1")) return false;
        if (clave == "X-GNOME-Autostart-enabled" && (valor == "false" || valor == "0")) return false;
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
                                // The name the installed icon goes by, as in the program's own entry.
                                "Icon=ai.brumaria.tertulio\n"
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
           (!home.isEmpty() && ruta.startsWith(local)) || tipoCopia(programa) == TipoCopia::deUsuario;
}

QString ElementoInicio::programaEstable(const QString& programa) {
    return tipoCopia(programa) == TipoCopia::deUsuario ? CarpetasXdg::versiones() + QStringLiteral("/actual/bin/tertulio") : programa;
}

}  // namespace plataforma
