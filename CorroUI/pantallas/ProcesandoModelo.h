#pragma once

#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/pantallas/Procesado.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QVariantList>

namespace corro {

// What the processing screen shows, from the meeting under way and its progress, and its four
// ways out. Each row of `filas` holds "titulo", "estado" (0 done, 1 running, 2 pending,
// 3 stopped) and "valor" (the state read aloud).
class ProcesandoModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application model, as the screen that holds this model hands it over.
    Q_PROPERTY(QObject* app READ app WRITE setAppObjeto NOTIFY appChanged)
    Q_PROPERTY(bool conReunion READ conReunion NOTIFY estadoChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY estadoChanged)
    Q_PROPERTY(bool conFallo READ conFallo NOTIFY estadoChanged)
    Q_PROPERTY(QString encabezado READ encabezado NOTIFY estadoChanged)
    Q_PROPERTY(QString textoFallo READ textoFallo NOTIFY estadoChanged)
    Q_PROPERTY(bool conReintentar READ conReintentar NOTIFY estadoChanged)
    Q_PROPERTY(double avance READ avance NOTIFY estadoChanged)
    Q_PROPERTY(QString porcentaje READ porcentaje NOTIFY estadoChanged)
    Q_PROPERTY(QVariantList filas READ filas NOTIFY estadoChanged)
    // What the screen's orb shows: the meeting's phase, and the voice while it still records.
    Q_PROPERTY(int fase READ fase NOTIFY orbeChanged)
    Q_PROPERTY(double nivel READ nivel NOTIFY orbeChanged)
    Q_PROPERTY(bool confirmandoDescartar READ confirmandoDescartar WRITE setConfirmandoDescartar NOTIFY
                   confirmandoDescartarChanged)

public:
    explicit ProcesandoModelo(QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    void setAppObjeto(QObject* app) { setApp(qobject_cast<AppModel*>(app)); }

    bool conReunion() const { return app_ && app_->enCurso(); }
    QString titulo() const { return conReunion() ? app_->enCurso()->titulo : QString(); }
    bool conFallo() const { return fallo().has_value(); }
    QString encabezado() const;
    QString textoFallo() const;
    bool conReintentar() const { return app_ && app_->sePuedeReintentar(); }
    double avance() const;
    QString porcentaje() const { return Procesado::porcentaje(avance()); }
    // The upload row, then one row per server step.
    QList<Procesado::Fila> filasDePasos() const;
    QVariantList filas() const;
    int fase() const { return app_ ? int(app_->orbPhase()) : 0; }
    double nivel() const { return app_ ? app_->orbLevel() : 0; }
    bool confirmandoDescartar() const { return confirmandoDescartar_; }
    void setConfirmandoDescartar(bool confirmando);

    Q_INVOKABLE void cerrar();
    Q_INVOKABLE void reintentar();
    Q_INVOKABLE void dejarParaLuego();
    // The row's "Descartar" only asks; the confirmation's one discards.
    Q_INVOKABLE void pedirDescartar() { setConfirmandoDescartar(true); }
    Q_INVOKABLE void descartar();

Q_SIGNALS:
    void appChanged();
    void estadoChanged();
    void orbeChanged();
    void confirmandoDescartarChanged();

private:
    std::optional<MotivoFallo> fallo() const { return app_ ? Procesado::fallo(app_->enCurso()) : std::nullopt; }
    bool subiendo() const { return app_ && Procesado::subiendo(app_->enCurso()); }

    QPointer<AppModel> app_;
    bool confirmandoDescartar_ = false;
    QList<QMetaObject::Connection> conexiones_;
};

}  // namespace corro
