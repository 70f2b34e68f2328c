#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace corro {

// Edits one member of an object inside a JSON text and leaves every other byte as the user wrote
// it: a round trip through a JSON library would turn an integer above 2^53 into another number,
// reorder keys and change the spacing. Works on text that already parsed as strict JSON.
class EdicionJSON {
public:
    // A member of an object, by byte offsets into the text.
    struct Miembro {
        QString clave;           // unescaped
        qsizetype inicio;        // the key's opening quote
        qsizetype inicioValor;   // the value's first byte
        qsizetype fin;           // one past the value's last byte
    };
    // An object of the text: its braces and its members in order.
    struct Objeto {
        qsizetype abre;
        qsizetype cierra;
        std::vector<Miembro> miembros;
        const Miembro* miembro(const QString& clave) const;
    };

    explicit EdicionJSON(QByteArray texto) : texto_(std::move(texto)) {}

    const QByteArray& texto() const { return texto_; }
    // The root object; none when the root is not an object.
    std::optional<Objeto> raiz() const;
    // The object that starts at `abre` ('{').
    Objeto objeto(qsizetype abre) const;

    // Gives `clave` the value `valor` in `objeto`: the old value's bytes are replaced, or the
    // member is added after the last one in the object's own layout.
    void poner(const Objeto& objeto, const QString& clave, const QJsonValue& valor);
    // Removes `clave` from `objeto` with its separating comma; nothing when it is not there.
    void quitar(const Objeto& objeto, const QString& clave);

    // The key spelled by a JSON string literal (quotes included), unescaped; the raw bytes when
    // they are no string literal.
    static QString claveDe(const QByteArray& literal);

private:
    qsizetype saltarBlancos(qsizetype i) const;
    qsizetype finCadena(qsizetype comilla) const;
    qsizetype finValor(qsizetype i) const;
    // The blanks that open the line holding byte `i`.
    QByteArray sangriaDeLinea(qsizetype i) const;

    QByteArray texto_;
};

}  // namespace corro
