#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace plataforma {

// A failed step of the sound server: what we were doing and the server's status. libpulse codes
// are converted here once; callers see only this type.
class ErrorPulso : public std::exception {
public:
    enum class Tipo {
        fallo,           // any other failure of the step
        sinDispositivo,  // the server answers but has no device to record from
        sinAcceso,       // the server refuses this client
    };

    // `estado` is a libpulse error code (PA_ERR_*); PA_ERR_ACCESS makes a `sinAcceso`.
    ErrorPulso(QString operacion, int estado);
    static ErrorPulso sinDispositivo(QString operacion);

    Tipo tipo() const { return tipo_; }
    const QString& operacion() const { return operacion_; }
    int estado() const { return estado_; }
    // "<operacion>: <the server's text for the status> (<status>)", or for a missing device
    // "<operacion>: no hay dispositivo".
    QString descripcion() const { return QString::fromUtf8(texto_); }
    const char* what() const noexcept override { return texto_.constData(); }

private:
    ErrorPulso(Tipo tipo, QString operacion, int estado);

    Tipo tipo_;
    QString operacion_;
    int estado_;
    QByteArray texto_;
};

}  // namespace plataforma
