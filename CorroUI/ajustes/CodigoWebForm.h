#pragma once

#include "CorroCore/ConexionIA.h"
#include "CorroUI/ajustes/ConectaIAModelo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace corro {

// The card with the account e-mail and a one-time code for an assistant that asks for them.
// Made by the screen each time it shows, so it starts empty. Main thread only.
class CodigoWebForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corro::ConectaIAModelo* modelo READ modelo WRITE setModelo NOTIFY cambiado)
    Q_PROPERTY(QString correo READ correo NOTIFY cambiado)
    Q_PROPERTY(QString codigo READ codigo NOTIFY cambiado)
    Q_PROPERTY(bool pedido READ pedido NOTIFY cambiado)
    Q_PROPERTY(bool pidiendo READ pidiendo NOTIFY cambiado)
    Q_PROPERTY(QString error READ error NOTIFY cambiado)
    Q_PROPERTY(QString textoBoton READ textoBoton NOTIFY cambiado)

public:
    using QObject::QObject;

    ConectaIAModelo* modelo() const { return modelo_; }
    void setModelo(ConectaIAModelo* modelo);
    QString correo() const { return respuesta_ ? respuesta_->correo : QString(); }
    // Empty when the answer carried none.
    QString codigo() const { return respuesta_ ? respuesta_->codigo.value_or(QString()) : QString(); }
    bool pedido() const { return respuesta_.has_value(); }
    bool pidiendo() const { return pidiendo_; }
    QString error() const { return error_; }
    QString textoBoton() const;

    Q_INVOKABLE void pedir();
    // Copies a value of the card; the code is a secret for the clipboard.
    Q_INVOKABLE void copiar(const QString& valor) const;

Q_SIGNALS:
    void cambiado();

private:
    static QCoro::Task<void> pedirCodigo(QPointer<CodigoWebForm> yo, std::function<QCoro::Task<CodigoWeb>()> pedir);

    QPointer<ConectaIAModelo> modelo_;
    std::optional<CodigoWeb> respuesta_;
    bool pidiendo_ = false;
    QString error_;
};

}  // namespace corro
