#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corro {

// Why an update could not be found, fetched, checked or installed. Its text is shown in the
// update gate, between "Couldn't update." and the advice to try again.
class ErrorActualizacion : public std::exception {
public:
    enum class Tipo {
        sinRed,              // the list or the archive did not arrive
        listaIlegible,       // the list of versions is not what it must be
        sinFirma,            // an entry is not signed by the build's key
        noEncontrada,        // the version the server demands is not offered
        descargaIncompleta,  // the download stopped, or the install was called off
        alterada,            // length or SHA-256 of the download differ from the signed ones
        paqueteInseguro,     // an entry of the archive would land outside its folder, or it unpacks too big
        paqueteIlegible,     // the archive is malformed
        disco,               // the new version could not be written or switched to
        noArranca,           // the new copy did not start
    };

    ErrorActualizacion(Tipo tipo, QString detalle = {});

    Tipo tipo() const { return tipo_; }
    // What went wrong, for the log; never shown.
    const char* what() const noexcept override { return detalle_.constData(); }
    // One sentence for the user, in the interface language.
    QString descripcion() const;

private:
    Tipo tipo_;
    QByteArray detalle_;
};

}  // namespace corro
