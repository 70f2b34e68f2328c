#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace corro {

class ConectaIAModelo;

// The rows of the AI-connection screen as the list draws them: each row's name, state line,
// steps, copy field, buttons and notice, from the model. Main thread only.
class FilasConectaIA : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the rows of a ConectaIAModelo")

public:
    enum Rol {
        nombre = Qt::UserRole + 1,
        detalle,
        simbolo,
        abierta,
        // The state line: its text (the detail while not connected), symbol and colour role
        // ("secondaryText", "caution" or "positive").
        textoEstado,
        simboloEstado,
        colorEstado,
        conectada,
        pasos,
        // The copy field: shown, its text and its accessible name.
        conCampo,
        textoACopiar,
        etiquetaCampo,
        textoBoton,
        // The extra "Copiar" button of the address rows.
        conCopiar,
        // The note that the two Claude rows share one connection.
        compartida,
        textoAviso,
        simboloAviso,
        avisoFallo,
        // A disconnection is waiting for the server.
        desconectando,
    };

    explicit FilasConectaIA(ConectaIAModelo& modelo);

    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void todoCambiado();

    ConectaIAModelo& modelo_;
};

}  // namespace corro
