#pragma once

#include <QString>

#include <exception>

namespace corro {

// Why the editor's MCP configuration was left alone. It carries no text for the user: the
// caller decides what to show.
class ErrorConfig : public std::exception {
public:
    enum class Tipo {
        // A file operation failed, or the file is not one Tertulio may change; `texto` says why.
        sinAcceso,
        // Not strict JSON, or a key repeated inside one object.
        ilegible,
        // JSON whose root is not an object, or whose "mcpServers" is neither an object nor null.
        formatoInesperado,
        // The user took away the write permission: the file is theirs to keep as it is.
        soloLectura,
        // The file has more than one hard link: replacing it would part this name from the others.
        variosEnlaces,
    };

    explicit ErrorConfig(Tipo tipo, QString texto = {}) : tipo_(tipo), texto_(std::move(texto)) {}
    static ErrorConfig sinAcceso(QString texto) { return ErrorConfig(Tipo::sinAcceso, std::move(texto)); }

    Tipo tipo() const { return tipo_; }
    const QString& texto() const { return texto_; }
    const char* what() const noexcept override { return "configuración MCP no cambiada"; }
    // The reason in words, for the diagnostic log.
    QString descripcion() const;
    bool operator==(const ErrorConfig& otro) const { return tipo_ == otro.tipo_ && texto_ == otro.texto_; }

private:
    Tipo tipo_;
    QString texto_;
};

inline QString ErrorConfig::descripcion() const {
    switch (tipo_) {
    case Tipo::sinAcceso: return QStringLiteral("sin acceso: ") + texto_;
    case Tipo::ilegible: return QStringLiteral("no es JSON estricto o repite una clave");
    case Tipo::formatoInesperado: return QStringLiteral("la raíz no es un objeto o mcpServers no es un objeto");
    case Tipo::soloLectura: return QStringLiteral("el fichero es de solo lectura");
    case Tipo::variosEnlaces: return QStringLiteral("el fichero tiene varios enlaces duros");
    }
    return texto_;
}

}  // namespace corro
