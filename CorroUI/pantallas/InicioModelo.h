#pragma once

#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/pantallas/RecientesModelo.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>

namespace corro {

// What the home screen shows and what its controls do: the record button, the capture switch,
// the import button, the banner and the recent meetings.
class InicioModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application model, as the screen that holds this model hands it over.
    Q_PROPERTY(QObject* app READ app WRITE setAppObjeto NOTIFY appChanged)
    Q_PROPERTY(bool puedeGrabar READ puedeGrabar NOTIFY estadoChanged)
    Q_PROPERTY(bool conOpciones READ conOpciones NOTIFY appChanged)
    Q_PROPERTY(bool conInterruptorCapturas READ conInterruptorCapturas NOTIFY appChanged)
    Q_PROPERTY(bool conImportar READ conImportar NOTIFY appChanged)
    Q_PROPERTY(bool conCapturas READ conCapturas WRITE setConCapturas NOTIFY estadoChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY estadoChanged)
    Q_PROPERTY(bool hayReuniones READ hayReuniones NOTIFY estadoChanged)
    Q_PROPERTY(corro::RecientesModelo* recientes READ recientes CONSTANT)

public:
    explicit InicioModelo(QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    void setAppObjeto(QObject* app) { setApp(qobject_cast<AppModel*>(app)); }

    bool puedeGrabar() const { return app_ && app_->puedeGrabar(); }
    bool conInterruptorCapturas() const { return app_ && app_->dependencias().capturas; }
    bool conImportar() const { return app_ && bool(app_->dependencias().importar); }
    bool conOpciones() const { return conInterruptorCapturas() || conImportar(); }
    bool conCapturas() const { return app_ && app_->conCapturas(); }
    void setConCapturas(bool con);
    QString aviso() const { return app_ ? app_->aviso() : QString(); }
    bool hayReuniones() const { return recientes_.rowCount() > 0; }
    RecientesModelo* recientes() { return &recientes_; }

    // The record button and Ctrl+R: nothing while recording is not possible.
    Q_INVOKABLE void grabar();
    Q_INVOKABLE void importar();
    // The notes of the meeting with this UUID, in the notes window.
    Q_INVOKABLE void abrir(const QString& id);
    // The list came on screen: the archive states of its meetings are read again.
    Q_INVOKABLE void listaEnPantalla();

Q_SIGNALS:
    void appChanged();
    void estadoChanged();

private:
    QPointer<AppModel> app_;
    RecientesModelo recientes_;
    QList<QMetaObject::Connection> conexiones_;
};

}  // namespace corro
