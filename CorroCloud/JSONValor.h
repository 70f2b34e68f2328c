#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace corro {

// One JSON value of a server answer whose shape is not fixed (error bodies). true and false are
// booleans, never numbers.
class JSONValor {
public:
    using Lista = QList<JSONValor>;
    using Objeto = QMap<QString, JSONValor>;

    JSONValor() = default;  // null
    static JSONValor desdeJson(const QJsonValue& valor);
    // Reads a whole body as an object; none when it is not a JSON object.
    static std::optional<Objeto> objetoDe(const QByteArray& cuerpo);

    bool esNulo() const { return valor_.isNull(); }
    std::optional<QString> texto() const;
    std::optional<double> numero() const;
    std::optional<bool> booleano() const;
    std::optional<Lista> lista() const;
    std::optional<Objeto> objeto() const;

    // The value as a plain Qt JSON tree.
    QJsonValue comoAny() const { return valor_; }

    bool operator==(const JSONValor& otro) const { return valor_ == otro.valor_; }

private:
    QJsonValue valor_{QJsonValue::Null};  // never undefined
};

}  // namespace corro
