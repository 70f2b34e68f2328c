#pragma once

#include "CorroUI/modelo/EdicionActa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <set>
#include <variant>

namespace corro {

// What the user did to meetings' notes that the server does not have yet: edits and answers,
// per meeting in the order they were made, each kept on disk (one file per meeting under the
// folder, written atomically) from the moment it is made until the server has it, so a quit or
// a crash never loses it and the next launch sends it. Main thread only.
class CambiosSinEnviar {
public:
    // An answer to the open question with this text: the one numbered `vez` (from 0) of those
    // with the text once the answers kept before it are in, when the notes then ask it `veces`
    // times; asked fewer times, it was answered already.
    struct Respuesta {
        QString pregunta;
        qint64 veces = 1;
        QString texto;
        qint64 vez = 0;
        bool operator==(const Respuesta&) const = default;
    };
    struct Cambio {
        // Unique among all the changes kept, and growing in the order they were made.
        qint64 numero = 0;
        std::variant<EdicionActa, Respuesta> que;
        bool operator==(const Cambio&) const = default;
    };

    // The form of the files; a file of a later form is not read as this one.
    static constexpr qint64 version = 1;

    // Reads what an earlier run left in `carpeta`; a file that cannot be read is moved aside
    // (its name in `ilegibles()`), never read as empty, and never written over when it cannot
    // be moved: that meeting's changes then live only in this run.
    explicit CambiosSinEnviar(QString carpeta);

    // Keeps the change and returns its number.
    qint64 apuntar(QUuid reunion, std::variant<EdicionActa, Respuesta> que);
    // The change reached the server (or never will); until entregada(), the meeting stays
    // listed, so that its notes go to the destinations even after a crash before they did.
    void quitar(QUuid reunion, qint64 numero);
    // The server has the notes with every edit of the meeting up to `numero`; as quitar().
    void quitarEdicionesHasta(QUuid reunion, qint64 numero);
    // The destinations have the notes as the server holds them after the changes quitted.
    void entregada(QUuid reunion);
    bool porEntregar(QUuid reunion) const { return porEntregar_.contains(reunion); }
    // The meeting is gone: nothing of it is sent.
    void olvidar(QUuid reunion);
    bool contiene(QUuid reunion, qint64 numero) const;
    // Those of one meeting, oldest first.
    QList<Cambio> de(QUuid reunion) const;
    // The meetings with changes kept, or with notes still to hand to the destinations.
    QList<QUuid> reuniones() const;
    // The last number given; every later one is greater.
    qint64 ultimo() const { return ultimo_; }

    // Meetings whose changes could not be written to disk: they live only in this run.
    QList<QUuid> soloEnMemoria() const;
    // Files of an earlier run that could not be read, moved aside under these paths.
    const QStringList& ilegibles() const { return ilegibles_; }

private:
    QString ruta(QUuid reunion) const;
    void escribir(QUuid reunion);

    QString carpeta_;
    std::map<QUuid, QList<Cambio>> cambios_;
    std::set<QUuid> porEntregar_;
    std::map<QUuid, bool> enDisco_;
    // Meetings whose file could be neither read nor moved aside: it stays as it is.
    std::set<QUuid> intocables_;
    QStringList ilegibles_;
    qint64 ultimo_ = 0;
};

}  // namespace corro
