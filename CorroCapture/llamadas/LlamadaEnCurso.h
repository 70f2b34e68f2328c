#pragma once

#include "Plataforma/Audio/ConsultaPulso.h"

#include <QFuture>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corro {

// Which applications use the microphone or play sound right now, read from the sound server's
// streams at every question (nothing is cached): a source output is an application recording,
// a sink input one playing. This program's own streams are left out. Callable from any thread;
// each question is a round trip to the server, so never from a real-time audio thread.
class LlamadaEnCurso {
public:
    // Whether a call application is recording now; none when the server cannot be asked.
    std::optional<bool> ahora();
    // The same question asked on a thread of its own, for the interface thread, which must never
    // wait on the sound server.
    static QFuture<std::optional<bool>> ahoraAparte(std::shared_ptr<LlamadaEnCurso> llamadas);
    // FaceTime does not exist on this system.
    bool esFaceTime() const { return false; }
    // "micro: [ids recording] suenan: [ids playing]" for the diagnostic log; a list the server
    // did not give stays empty.
    QString resumen();

    // The application identifier a stream counts under, from its properties: the identifiers of
    // the call-application table, so that the same table decides on every system. In order:
    //  1. the sandbox's or the application's own id (pipewire.access.portal.app_id,
    //     application.id) when the table below knows it;
    //  2. the program file's name (application.process.binary) when the table knows it;
    //  3. otherwise that id, else the program file's name, else application.name, as they stand
    //     (listed in the summary, never a call application unless they match a prefix);
    //  4. empty when the stream names no application (e.g. a module's own stream): left out.
    // The table: firefox, firefox-esr, firefox-bin → org.mozilla.firefox; chrome, google-chrome,
    // google-chrome-stable, google-chrome-beta, chromium, chromium-browser, org.chromium.Chromium →
    // com.google.Chrome (Chromium holds the same web calls); msedge, microsoft-edge,
    // microsoft-edge-stable, com.microsoft.Edge → com.microsoft.edgemac; brave, brave-browser →
    // com.brave.Browser; opera, com.opera.Opera → com.operasoftware.Opera; vivaldi, vivaldi-bin →
    // com.vivaldi.Vivaldi; zoom, zoom.real, ZoomWebviewHost → us.zoom.xos; teams, ms-teams,
    // teams-for-linux, com.microsoft.Teams, com.github.IsmaelMartinez.teams_for_linux →
    // com.microsoft.teams; slack, com.slack.Slack → com.tinyspeck.slackmacgap; webex,
    // CiscoCollabHost → Cisco-Systems.Spark. Program names compare without letter case.
    static QString identificador(const QMap<QString, QString>& propiedades);

private:
    // Identifiers of the applications with a moving (not corked) stream; none when unreadable.
    std::optional<QStringList> apps(bool grabando);

    plataforma::ConsultaPulso consulta_;
};

}  // namespace corro
