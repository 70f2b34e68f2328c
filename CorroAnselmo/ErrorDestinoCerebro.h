#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corro {

// Why preparing a note or queueing its job failed. No case carries a text for the user: the
// archive queue turns every one into an archive state.
class ErrorDestinoCerebro : public std::exception {
public:
    enum class Tipo {
        sinGrabadora,        // "entities.json" missing, unreadable or empty; detalle = its path
        escritura,           // a folder, file, rename or serialisation failed; detalle = the cause
        sinVoz,              // the notes say the recording held no recognisable voice
        sinTranscripcion,    // the transcript is empty or blank
        servidorSinMaterial, // the server parts cannot fetch notes with material
        sinPreparar,         // the prepared notes cannot be read
    };

    explicit ErrorDestinoCerebro(Tipo tipo, QString detalle = {});

    Tipo tipo() const { return tipo_; }
    const QString& detalle() const { return detalle_; }
    const char* what() const noexcept override { return texto_.constData(); }

    bool operator==(const ErrorDestinoCerebro& otro) const {
        return tipo_ == otro.tipo_ && detalle_ == otro.detalle_;
    }

private:
    Tipo tipo_;
    QString detalle_;
    QByteArray texto_;
};

}  // namespace corro
