#include "CorroCore/CorroLanguage.h"
#include "CorroUI/aplicacion/Aplicacion.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/textos/TextosDeQt.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Escritorio/ConexionX.h"
#include "Plataforma/Escritorio/InstanciaUnica.h"
#include "Plataforma/Escritorio/SenalesTerminar.h"
#include "Plataforma/Preferencias/Preferencias.h"
#include "Tertulio/Dependencias.h"
#include "Tertulio/actualizador/Montaje.h"

#include <QApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>

// The interface module is linked in: its types register when the engine first imports it.
Q_IMPORT_QML_PLUGIN(Tertulio_InterfazPlugin)

namespace {

// In the language the interface would speak, which needs no display to be known.
QString explicar(const plataforma::ConexionX::Falta& falta) {
    using corro::CorroLanguage;
    switch (falta.motivo) {
    case plataforma::ConexionX::Falta::Motivo::sinDisplay:
        return CorroLanguage::pick(QStringLiteral("no hay pantalla: DISPLAY no está puesta"),
                                   QStringLiteral("no display: DISPLAY is not set"));
    case plataforma::ConexionX::Falta::Motivo::nadieResponde:
        return CorroLanguage::pick(QStringLiteral("no hay pantalla: nadie responde en DISPLAY="),
                                   QStringLiteral("no display: nobody answers at DISPLAY=")) +
               falta.display;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // The floating window's position, the global shortcut and screen grabs exist only on X11:
    // inside a Wayland session the program runs as an X11 client, unless the user chose.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        if (const std::optional<plataforma::ConexionX::Falta> falta = plataforma::ConexionX::falta()) {
            std::fprintf(stderr, "tertulio: %s\n", qPrintable(explicar(*falta)));
            return 1;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tertulio"));
    QApplication::setApplicationVersion(QStringLiteral(TERTULIO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ai.brumaria.tertulio"));
    // It lives in the tray and the orb: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs, buttons and menus in the language of the rest of the interface.
    if (corro::instalarTextosDeQt(corro::CorroLanguage::code()) == corro::TextosDeQt::faltan) {
        qWarning("tertulio: sin las traducciones de Qt para «%s» en %s: sus diálogos quedan en inglés",
                 qUtf8Printable(corro::CorroLanguage::code()), qUtf8Printable(corro::carpetaDeTextosDeQt()));
    }

    plataforma::InstanciaUnica instancia(QStringLiteral("ai.brumaria.tertulio"));
    if (!instancia.reclamar()) return instancia.avisarAlPrimero() ? 0 : 1;

    auto preferencias = std::make_shared<plataforma::Preferencias>(plataforma::CarpetasXdg::preferencias());
    QNetworkAccessManager red;
    corro::Aplicacion::Opciones opciones;
    opciones.demo = QCoreApplication::arguments().contains(QStringLiteral("--demo"));
    // A demo's meeting is not the user's: its recording and its records go into a private folder
    // of its own, removed when it ends (after everything that writes there), and the user's data
    // folder stays as it was.
    std::optional<QTemporaryDir> datosDemo;
    if (opciones.demo) {
        datosDemo.emplace(QDir::tempPath() + QStringLiteral("/tertulio-demo-XXXXXX"));
        if (!datosDemo->isValid()) {
            qCritical("--demo: no se puede crear su carpeta temporal: %s", qUtf8Printable(datosDemo->errorString()));
            return 1;
        }
    }
    const QString datos = datosDemo ? datosDemo->path() : plataforma::CarpetasXdg::datos();
    opciones.conectarActualizador = [](corro::AppModel& modelo, QQmlEngine& motor) -> std::unique_ptr<corro::VentanaPuerta> {
        const auto updater = std::dynamic_pointer_cast<tertulio::Updater>(modelo.dependencias().actualizador);
        if (!updater) return nullptr;
        return tertulio::conectarConLaInterfaz(*updater, modelo, motor);
    };
    corro::Aplicacion aplicacion(
        [&] {
            return tertulio::construirDependencias(QStringLiteral(TERTULIO_VERSION), QStringLiteral(TERTULIO_BUILD), red,
                                                   preferencias, datos);
        },
        preferencias, opciones);
    QObject::connect(&instancia, &plataforma::InstanciaUnica::activado, &aplicacion, &corro::Aplicacion::reabrir);

    plataforma::SenalesTerminar senales;
    QObject::connect(&senales, &plataforma::SenalesTerminar::terminar, &app, [] { QCoreApplication::quit(); });
    // Quit, a signal or the end of the session (the session manager's "die" quits the
    // application): the recording under way is kept, not taken for a crash. The session's earlier
    // request to save is not the end: the user may still cancel the logout after it, and the
    // recording then goes on with its cut mark as it was.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &aplicacion, &corro::Aplicacion::alTerminar);

    QMetaObject::invokeMethod(&aplicacion, &corro::Aplicacion::arrancar, Qt::QueuedConnection);
    const int estado = QApplication::exec();
    preferencias->sincronizar();
    return estado;
}
