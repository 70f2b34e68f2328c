#pragma once

#include "CorroCore/servicios/CerebroAutomatico.h"
#include "CorroUI/modelo/AppModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace corro {

// The "Tu cerebro" card of one meeting's notes: what it shows for the meeting's archive state
// in the application model, the entity chooser with the routing suggestion, and the save and
// hand-mark actions. The suggestion and the user's choice are loaded once per card, so later
// changes of the state never overwrite what the user picked.
class CerebroActaModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // QML knows neither the application model's type nor UUIDs: the model comes as an object,
    // the meeting as its UUID's text (either form).
    Q_PROPERTY(QObject* app READ app WRITE setAppObjeto NOTIFY appChanged)
    Q_PROPERTY(QString reunion READ reunionTexto WRITE setReunionTexto NOTIFY appChanged)
    Q_PROPERTY(bool mostrar READ mostrar NOTIFY estadoChanged)
    Q_PROPERTY(corro::CerebroActaModelo::Contenido contenido READ contenido NOTIFY estadoChanged)
    Q_PROPERTY(QString texto READ texto NOTIFY estadoChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY estadoChanged)
    Q_PROPERTY(QString motivo READ motivo NOTIFY estadoChanged)
    Q_PROPERTY(bool conSelector READ conSelector NOTIFY estadoChanged)
    Q_PROPERTY(QString sugerido READ sugerido NOTIFY estadoChanged)
    Q_PROPERTY(QString explicacion READ explicacion NOTIFY estadoChanged)
    Q_PROPERTY(QString avisoRouting READ avisoRouting NOTIFY estadoChanged)
    Q_PROPERTY(QString lineaTruncada READ lineaTruncada NOTIFY estadoChanged)
    Q_PROPERTY(QStringList nombres READ nombres NOTIFY estadoChanged)
    Q_PROPERTY(int indiceElegida READ indiceElegida WRITE setIndiceElegida NOTIFY elegidaChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    Q_PROPERTY(bool conMarcaAMano READ conMarcaAMano NOTIFY appChanged)

public:
    // What the card shows below its heading. Capitalised: QML reaches only such enum values.
    enum class Contenido {
        Nada,       // no card: no state, or the archive is off
        Espera,     // a spinner and `texto`
        Archivada,  // `texto`, with the check, in the accent colour
        Nota,       // `texto` in the secondary colour: no voice, or not prepared yet
        Eleccion,   // `aviso` (when any) over the chooser
        Aparcada,   // the parked warning, the worker's `motivo`, the chooser when loaded
    };
    Q_ENUM(Contenido)

    explicit CerebroActaModelo(QObject* parent = nullptr);
    CerebroActaModelo(AppModel* app, QUuid reunion, QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    void setAppObjeto(QObject* app) { setApp(qobject_cast<AppModel*>(app)); }
    QUuid reunion() const { return reunion_; }
    void setReunion(const QUuid& reunion);
    QString reunionTexto() const { return reunion_.toString(QUuid::WithoutBraces); }
    void setReunionTexto(const QString& texto) { setReunion(QUuid::fromString(texto)); }

    // The meeting's cached state; none when the model has no entry for it.
    std::optional<EstadoCerebro> estado() const;
    bool mostrar() const { return contenido() != Contenido::Nada; }
    Contenido contenido() const;
    QString texto() const;
    QString aviso() const;
    QString motivo() const;
    bool conSelector() const;
    QString sugerido() const;
    QString explicacion() const;
    QString avisoRouting() const;
    QString lineaTruncada() const;
    QStringList nombres() const;
    int indiceElegida() const;
    void setIndiceElegida(int indice);
    // The id of the entity selected in the chooser ("auto" until a suggestion is loaded).
    const QString& elegida() const { return elegida_; }
    // A save of the shown meeting is being followed.
    bool guardando() const { return guardandoEn_.contains(reunion_); }
    bool conMarcaAMano() const;
    const std::optional<SugerenciaCerebro>& sugerencia() const { return sugerencia_; }

    // Queues the note with the chosen entity; confirmed unless the choice is the automatic one.
    Q_INVOKABLE void guardar();
    Q_INVOKABLE void marcarGuardada();

    // The suggestion line: the entity and its project, or the invitation to choose.
    static QString sugerido(const SugerenciaCerebro& sugerencia);

Q_SIGNALS:
    void appChanged();
    void estadoChanged();
    void elegidaChanged();
    void guardandoChanged();

private:
    // Loads the suggestion and the preselection the first time the archive has one; true then.
    bool cargar();
    // "Todavía no está preparada…", with the cause of the meeting's last failed preparation.
    QString sinPreparar() const;
    void alCambiarEstado();
    void setGuardando(QUuid reunion, bool guardando);
    // Started from the card, it outlives it: the follow-up of the job goes on when the notes close.
    static QCoro::Task<void> guardarDesde(QPointer<CerebroActaModelo> tarjeta, QPointer<AppModel> app, QUuid reunion,
                                          QString entidad);

    QPointer<AppModel> app_;
    QUuid reunion_;
    QMetaObject::Connection conexion_;
    std::optional<SugerenciaCerebro> sugerencia_;
    QString elegida_ = EntidadCerebro::automatico;
    // The meetings whose save this card started and still follows: the card may show another
    // meeting meanwhile, and each keeps its own.
    QSet<QUuid> guardandoEn_;
};

}  // namespace corro
