#pragma once

#include "CorroCore/TextoEnum.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace plataforma {
class Preferencias;
}

namespace corro {

// The interface language the user chose: the system's, Spanish or English. Its text is what is
// stored.
enum class LanguagePreference { system, spanish, english };

template <>
struct NombresEnum<LanguagePreference> {
    using L = LanguagePreference;
    static constexpr std::array valores{ParNombre<L>{L::system, u"system"}, ParNombre<L>{L::spanish, u"es"},
                                        ParNombre<L>{L::english, u"en"}};
};

// "es" or "en"; none for the system's language.
std::optional<QString> code(LanguagePreference preferencia);
// How the choice is shown: the language's own name, or the interface text for the system's.
QString title(LanguagePreference preferencia);

// Keeps the interface-language choice where the next start reads it, tells whether a restart is
// needed and restarts the program on request. The language itself is fixed once per process
// (CorroLanguage), so a choice applies at the next start. Main thread only.
class LanguageSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the application model")
    Q_PROPERTY(int preference READ indicePreference WRITE chooseIndice NOTIFY preferenceChanged)
    Q_PROPERTY(bool needsRelaunch READ needsRelaunch NOTIFY preferenceChanged)
    // The choices' titles, in their order.
    Q_PROPERTY(QStringList titles READ titles CONSTANT)

public:
    static constexpr auto preferenceKey = "corro.language";
    // The application's own list of preferred languages, read at start before the system's.
    static constexpr auto systemKey = "AppleLanguages";

    // A program to start, with its arguments.
    struct Instancia {
        QString programa;
        QStringList argumentos;
        // This process's executable with the arguments it was given.
        static Instancia deEsteProceso();
    };

    explicit LanguageSettings(std::shared_ptr<plataforma::Preferencias> defaults, QObject* parent = nullptr);

    LanguagePreference preference() const { return preference_; }
    LanguagePreference launchPreference() const { return launchPreference_; }
    bool needsRelaunch() const { return preference_ != launchPreference_; }
    static QStringList titles();
    // Stores the choice (on every call) and tells observers when it changed.
    void choose(LanguagePreference preferencia);

    // What a restart starts.
    Instancia instancia = Instancia::deEsteProceso();
    // The application's way out: asks first when a meeting would be interrupted and runs
    // `antes` right before the program ends, staying open when it answers false. Without it the
    // program ends at once once the new copy has started.
    std::function<void(std::function<bool()> antes)> salir;
    // Starts a new copy of the program and ends this one once the new one has started.
    Q_INVOKABLE void relaunch();

Q_SIGNALS:
    void preferenceChanged();

private:
    int indicePreference() const { return int(preference_); }
    void chooseIndice(int indice);

    std::shared_ptr<plataforma::Preferencias> defaults_;
    LanguagePreference preference_;
    LanguagePreference launchPreference_;
};

}  // namespace corro
