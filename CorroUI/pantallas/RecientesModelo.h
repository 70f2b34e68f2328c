#pragma once

#include "CorroUI/modelo/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace corro {

// The recent meetings of the home screen, newest first, as rows the list draws.
class RecientesModelo : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Rol {
        id = Qt::UserRole + 1,
        titulo,
        detalle,
        inicio,
        marca,
        textoMarca,
        valorAccesible,
        pistaAccesible,
    };

    explicit RecientesModelo(QObject* parent = nullptr);

    void setApp(AppModel* app);

    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The meetings listed now, in order.
    QList<QUuid> ids() const;

private:
    void rehacer();

    QPointer<AppModel> app_;
    QList<Reunion> reuniones_;
    QList<QMetaObject::Connection> conexiones_;
};

}  // namespace corro
