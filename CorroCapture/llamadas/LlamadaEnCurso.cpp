#include "CorroCapture/llamadas/LlamadaEnCurso.h"

#include "CorroCore/VigiaFinReunion.h"
#include "CorroCore/asincronia/Aparte.h"
#include "Plataforma/Audio/DispositivosPulso.h"
#include "Plataforma/Audio/ErrorPulso.h"

#include <QCoreApplication>
#include <QHash>

namespace corro {

namespace {

const QHash<QString, QString>& tabla() {
    static const QHash<QString, QString> conocidas{
        {QStringLiteral("firefox"), QStringLiteral("org.mozilla.firefox")},
        {QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox")},
        {QStringLiteral("firefox-bin"), QStringLiteral("org.mozilla.firefox")},
        {QStringLiteral("chrome"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("google-chrome-stable"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("google-chrome-beta"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("chromium"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("chromium-browser"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("org.chromium.Chromium"), QStringLiteral("com.google.Chrome")},
        {QStringLiteral("msedge"), QStringLiteral("com.microsoft.edgemac")},
        {QStringLiteral("microsoft-edge"), QStringLiteral("com.microsoft.edgemac")},
        {QStringLiteral("microsoft-edge-stable"), QStringLiteral("com.microsoft.edgemac")},
        {QStringLiteral("com.microsoft.Edge"), QStringLiteral("com.microsoft.edgemac")},
        {QStringLiteral("brave"), QStringLiteral("com.brave.Browser")},
        {QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser")},
        {QStringLiteral("opera"), QStringLiteral("com.operasoftware.Opera")},
        {QStringLiteral("com.opera.Opera"), QStringLiteral("com.operasoftware.Opera")},
        {QStringLiteral("vivaldi"), QStringLiteral("com.vivaldi.Vivaldi")},
        {QStringLiteral("vivaldi-bin"), QStringLiteral("com.vivaldi.Vivaldi")},
        {QStringLiteral("zoom"), QStringLiteral("us.zoom.xos")},
        {QStringLiteral("zoom.real"), QStringLiteral("us.zoom.xos")},
        {QStringLiteral("zoomwebviewhost"), QStringLiteral("us.zoom.xos")},
        {QStringLiteral("teams"), QStringLiteral("com.microsoft.teams")},
        {QStringLiteral("ms-teams"), QStringLiteral("com.microsoft.teams")},
        {QStringLiteral("teams-for-linux"), QStringLiteral("com.microsoft.teams")},
        {QStringLiteral("com.microsoft.Teams"), QStringLiteral("com.microsoft.teams")},
        {QStringLiteral("com.github.IsmaelMartinez.teams_for_linux"), QStringLiteral("com.microsoft.teams")},
        {QStringLiteral("slack"), QStringLiteral("com.tinyspeck.slackmacgap")},
        {QStringLiteral("com.slack.Slack"), QStringLiteral("com.tinyspeck.slackmacgap")},
        {QStringLiteral("webex"), QStringLiteral("Cisco-Systems.Spark")},
        {QStringLiteral("ciscocollabhost"), QStringLiteral("Cisco-Systems.Spark")},
    };
    return conocidas;
}

QString propiedad(const QMap<QString, QString>& propiedades, const char* clave) {
    return propiedades.value(QString::fromLatin1(clave)).trimmed();
}

}  // namespace

QString LlamadaEnCurso::identificador(const QMap<QString, QString>& propiedades) {
    QString id = propiedad(propiedades, "pipewire.access.portal.app_id");
    if (id.isEmpty()) id = propiedad(propiedades, "application.id");
    if (!id.isEmpty()) {
        if (const auto conocida = tabla().constFind(id); conocida != tabla().cend()) return *conocida;
    }
    QString programa = propiedad(propiedades, "application.process.binary");
    programa = programa.mid(programa.lastIndexOf(u'/') + 1);
    if (!programa.isEmpty()) {
        if (const auto conocida = tabla().constFind(programa.toLower()); conocida != tabla().cend()) return *conocida;
    }
    if (!id.isEmpty()) return id;
    if (!programa.isEmpty()) return programa;
    return propiedad(propiedades, "application.name");
}

std::optional<QStringList> LlamadaEnCurso::apps(bool grabando) {
    std::vector<plataforma::FlujoDeApp> flujos;
    try {
        flujos = consulta_.preguntar([grabando](plataforma::ConexionPulso& conexion) {
            return grabando ? plataforma::DispositivosPulso::grabando(conexion)
                            : plataforma::DispositivosPulso::sonando(conexion);
        });
    } catch (const plataforma::ErrorPulso&) {
        return std::nullopt;
    }
    const QString propio = QString::number(QCoreApplication::applicationPid());
    QStringList ids;
    for (const auto& flujo : flujos) {
        if (flujo.pausado) continue;
        // A stream whose process id cannot be read is kept.
        if (flujo.propiedades.value(QStringLiteral("application.process.id")) == propio) continue;
        const QString id = identificador(flujo.propiedades);
        if (!id.isEmpty()) ids.append(id);
    }
    return ids;
}

std::optional<bool> LlamadaEnCurso::ahora() {
    const auto grabando = apps(true);
    if (!grabando) return std::nullopt;
    return std::any_of(grabando->cbegin(), grabando->cend(), [](const QString& id) { return AppsDeLlamada::esDeLlamada(id); });
}

QFuture<std::optional<bool>> LlamadaEnCurso::ahoraAparte(std::shared_ptr<LlamadaEnCurso> llamadas) {
    return enHilo<std::optional<bool>>([llamadas = std::move(llamadas)] { return llamadas->ahora(); });
}

QString LlamadaEnCurso::resumen() {
    return QStringLiteral("micro: [") + apps(true).value_or(QStringList{}).join(QStringLiteral(", ")) +
           QStringLiteral("] suenan: [") + apps(false).value_or(QStringList{}).join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace corro
