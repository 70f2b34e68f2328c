#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corro {

// A file-system operation of the recording store failed: which file, and the system's reason.
class ErrorAlmacen : public std::exception {
public:
    ErrorAlmacen(QString ruta, QString motivo)
        : ruta_(std::move(ruta)), motivo_(std::move(motivo)), texto_((ruta_ + QStringLiteral(": ") + motivo_).toStdString()) {}

    const QString& ruta() const { return ruta_; }
    const QString& motivo() const { return motivo_; }
    const char* what() const noexcept override { return texto_.c_str(); }

private:
    QString ruta_;
    QString motivo_;
    std::string texto_;
};

}  // namespace corro
