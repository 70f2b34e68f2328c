#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace corro {

// The field in which a signed-in user changes the name the transcripts and notes use: which
// text it holds, whether it may be saved, the save and the line under it. Main thread only.
class CampoNombre : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built with the account's save operation")
    Q_PROPERTY(QString texto READ texto WRITE setTexto NOTIFY cambiado)
    Q_PROPERTY(int estado READ indiceEstado NOTIFY cambiado)
    Q_PROPERTY(bool guardando READ guardando NOTIFY cambiado)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY cambiado)
    Q_PROPERTY(QString linea READ linea NOTIFY cambiado)
    Q_PROPERTY(QString simboloLinea READ simboloLinea NOTIFY cambiado)

public:
    enum class Estado { quieto, guardando, guardado, fallo };
    using Guardar = std::function<QCoro::Task<void>(QString)>;

    explicit CampoNombre(Guardar guardar, QObject* parent = nullptr);

    // The account's name now; the field takes it whenever it changes, replacing what was typed.
    void setActual(std::optional<QString> actual);
    const std::optional<QString>& actual() const { return actual_; }

    // The screen that holds the field comes on screen again: the account's name, no result line.
    void empezar();

    QString texto() const { return texto_; }
    // A change of the text clears the last result, unless a save is running.
    void setTexto(const QString& texto);
    Estado estado() const { return estado_; }
    bool guardando() const { return estado_ == Estado::guardando; }
    // The trimmed text differs from the name, is not empty, and no save runs.
    bool puedeGuardar() const;
    // The line under the field, and its symbol (none for the hint).
    QString linea() const;
    QString simboloLinea() const;

    // The button or Return: saves the trimmed text when allowed.
    Q_INVOKABLE void enviar();
    QCoro::Task<void> guardar();

Q_SIGNALS:
    void cambiado();

private:
    int indiceEstado() const { return int(estado_); }
    void setEstado(Estado estado);

    Guardar guardar_;
    std::optional<QString> actual_;
    QString texto_;
    Estado estado_ = Estado::quieto;
};

}  // namespace corro
