#include "CorroUI/ajustes/LanguageSettings.h"

#include "CorroCore/CorroLanguage.h"
#include "CorroUI/textos/Textos.h"
#include "Plataforma/Escritorio/InstanciaUnica.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

namespace corro {

namespace {

LanguagePreference leer(const plataforma::Preferencias& defaults) {
    const std::optional<QString> guardada = defaults.texto(QLatin1String(LanguageSettings::preferenceKey));
    return desdeTexto<LanguagePreference>(guardada.value_or(QString())).value_or(LanguagePreference::system);
}

}  // namespace

std::optional<QString> code(LanguagePreference preferencia) {
    if (preferencia == LanguagePreference::system) return std::nullopt;
    return texto(preferencia);
}

QString title(LanguagePreference preferencia) {
    switch (preferencia) {
    case LanguagePreference::system: return loc("El del sistema");
    case LanguagePreference::spanish: return QStringLiteral("Español");
    case LanguagePreference::english: return QStringLiteral("English");
    }
    return {};
}

LanguageSettings::Instancia LanguageSettings::Instancia::deEsteProceso() {
    return {QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)};
}

LanguageSettings::LanguageSettings(std::shared_ptr<plataforma::Preferencias> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), preference_(leer(*defaults_)), launchPreference_(preference_) {}

QStringList LanguageSettings::titles() {
    QStringList t;
    for (const LanguagePreference p : todos<LanguagePreference>()) t << title(p);
    return t;
}

void LanguageSettings::choose(LanguagePreference preferencia) {
    if (preferencia != preference_) {
        preference_ = preferencia;
        Q_EMIT preferenceChanged();
    }
    if (const std::optional<QString> codigo = code(preferencia)) {
        defaults_->poner(QLatin1String(preferenceKey), *codigo);
        defaults_->poner(QLatin1String(systemKey), QJsonArray{*codigo});
    } else {
        defaults_->quitar(QLatin1String(preferenceKey));
        defaults_->quitar(QLatin1String(systemKey));
    }
    defaults_->sincronizar();
}

void LanguageSettings::chooseIndice(int indice) {
    if (indice >= 0 && indice < int(todos<LanguagePreference>().size())) choose(LanguagePreference(indice));
}

void LanguageSettings::relaunch() {
    // A copy that cannot be started is not worth quitting for.
    if (!QFileInfo(instancia.programa).isExecutable()) return;
    auto arrancar = [nueva = instancia] { return plataforma::InstanciaUnica::relanzar(nueva.programa, nueva.argumentos); };
    if (salir) {
        salir(arrancar);
    } else if (arrancar()) {
        QCoreApplication::quit();
    }
}

}  // namespace corro
