#pragma once

#include "CorroCore/Trozo.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <mutex>
#include <optional>

namespace corro {

// The server client's memory of what it sent for each meeting: one small JSON file per meeting,
// so that a close after a crash or a restart still announces the right chunks and can send again
// what the server reports missing. It never reports a failure: a missing file reads as an empty
// entry and a failed write is dropped. A damaged file is moved aside and the entry is rebuilt
// from the meeting's recording folder, so that it never counts fewer chunks than were recorded.
// Any thread may call it.
class DiarioSubidas {
public:
    // One screenshot of a meeting.
    struct Captura {
        qint64 indice = 0;  // its number in the meeting's upload, its identity in the entry
        QUrl archivo;
        double segundo = 0;  // from the meeting's start
        bool subida = false;
        bool operator==(const Captura&) const = default;
    };

    // The entry of one meeting.
    struct Entrada {
        QList<Trozo> trozos;      // in the order first recorded
        QList<Captura> capturas;  // in the order first recorded
        bool cerrada = false;     // the server accepted the close
        // Ids of the chunks the per-meeting cap refused and that were not uploaded since.
        std::optional<QSet<QString>> fueraDelTope;
        bool operator==(const Entrada&) const = default;
    };

    // `carpeta` holds the entry files; `raizTrozos` the meetings' recording folders, from which a
    // damaged entry is rebuilt.
    DiarioSubidas(QString carpeta, QString raizTrozos);

    // The user's journal folder.
    static QString carpetaPorDefecto();

    const QString& carpeta() const { return carpeta_; }
    const QString& raizTrozos() const { return raizTrozos_; }
    // The entry file of a meeting: the UUID in lower case, ".json".
    QString archivo(const QUuid& reunion) const;

    // The entry as it stands.
    Entrada leer(const QUuid& reunion) const;
    // Applies `cambio` to the meeting's entry and stores it, in one locked read-modify-write.
    void cambiar(const QUuid& reunion, const std::function<void(Entrada&)>& cambio);
    // Records a chunk in its meeting's entry; one recorded as uploaded stays uploaded.
    void apuntar(const Trozo& trozo);
    // Records a screenshot (matched by indice); one recorded as uploaded stays uploaded.
    void apuntar(const Captura& captura, const QUuid& reunion);
    // Chunks to announce per track ("mic", "sistema") when the meeting is closed.
    QMap<QString, qint64> cuentas(const QUuid& reunion) const;
    // The recorded chunk of that track and index.
    std::optional<Trozo> trozo(const QUuid& reunion, Pista pista, qint64 indice) const;
    // Deletes the meeting's entry.
    void olvidar(const QUuid& reunion);

private:
    Entrada leerBloqueado(const QUuid& reunion) const;
    Entrada reconstruir(const QUuid& reunion) const;
    void escribirBloqueado(const QUuid& reunion, const Entrada& entrada) const;

    QString carpeta_;
    QString raizTrozos_;
    mutable std::mutex cerrojo_;
};

}  // namespace corro
