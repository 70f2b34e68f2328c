#pragma once

#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/notas/TranscripcionModelo.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

namespace corro {

// The notes view of one meeting and its bottom bar: what it shows of the notes in the model,
// the ticks of the actions, the questions that refine the notes, and sending, copying,
// downloading, the transcript and deleting. The notes are read from the model at every change,
// so a saved change or a server answer shows at once; what the view keeps is only its own
// state (the answer being typed, the questions passed, the notice, the confirmations).
class ActaModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application model, as the screen that holds this model hands it over.
    Q_PROPERTY(QObject* app READ app WRITE setAppObjeto NOTIFY appChanged)
    // The meeting, as the text of its UUID.
    Q_PROPERTY(QString idActa READ idTexto WRITE setIdTexto NOTIFY appChanged)
    Q_PROPERTY(bool presente READ presente NOTIFY actaChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY actaChanged)
    Q_PROPERTY(QString meta READ meta NOTIFY actaChanged)
    Q_PROPERTY(QString resumen READ resumen NOTIFY actaChanged)
    Q_PROPERTY(QVariantList acciones READ acciones NOTIFY actaChanged)
    Q_PROPERTY(QStringList decisiones READ decisiones NOTIFY actaChanged)
    Q_PROPERTY(bool conCerebro READ conCerebro NOTIFY cerebroChanged)
    Q_PROPERTY(bool conTarjeta READ conTarjeta NOTIFY preguntaChanged)
    Q_PROPERTY(QString preguntaActual READ preguntaActual NOTIFY preguntaChanged)
    Q_PROPERTY(QString contador READ contador NOTIFY preguntaChanged)
    Q_PROPERTY(bool conGracias READ conGracias NOTIFY preguntaChanged)
    Q_PROPERTY(QString respuesta READ respuesta WRITE setRespuesta NOTIFY respuestaChanged)
    Q_PROPERTY(bool escribiendo READ escribiendo NOTIFY preguntaChanged)
    Q_PROPERTY(bool enviando READ enviando NOTIFY enviandoChanged)
    Q_PROPERTY(QString mensaje READ mensaje NOTIFY mensajeChanged)
    Q_PROPERTY(bool confirmandoBorrar READ confirmandoBorrar WRITE setConfirmandoBorrar NOTIFY borrarChanged)
    Q_PROPERTY(bool borrando READ borrando NOTIFY borrarChanged)
    Q_PROPERTY(bool conTranscripcion READ conTranscripcion NOTIFY appChanged)
    Q_PROPERTY(corro::TranscripcionModelo* transcripcion READ transcripcion NOTIFY transcripcionChanged)

public:
    explicit ActaModelo(QObject* parent = nullptr);
    ActaModelo(AppModel* app, QUuid id, QObject* parent = nullptr);

    AppModel* app() const { return app_; }
    void setApp(AppModel* app);
    void setAppObjeto(QObject* app) { setApp(qobject_cast<AppModel*>(app)); }
    QUuid id() const { return id_; }
    // Another meeting: the view starts afresh.
    void setId(const QUuid& id);
    QString idTexto() const { return id_.toString(QUuid::WithoutBraces); }
    void setIdTexto(const QString& id) { setId(QUuid::fromString(id)); }

    // The notes of `id` in the model, or none (deleted, or never fetched).
    std::optional<ActaLista> acta() const;
    bool presente() const { return acta().has_value(); }
    QString titulo() const;
    // The day and time of the notes, and the meeting's duration when it is known.
    QString meta() const;
    QString resumen() const;
    // Each: "texto", "responsable" (empty without one), "hecha", "pista" (read aloud).
    QVariantList acciones() const;
    QStringList decisiones() const;
    // The archive card's place: shown when the archive holds a state other than off.
    bool conCerebro() const;

    bool conTarjeta() const;
    QString preguntaActual() const;
    // "2 de 3" with more than one question; empty otherwise.
    QString contador() const;
    bool conGracias() const;
    qsizetype pregunta() const { return pregunta_; }
    const QStringList& respuestas() const { return respuestas_; }
    QString respuesta() const { return respuesta_; }
    void setRespuesta(const QString& respuesta);
    bool escribiendo() const { return escribiendo_; }
    bool enviando() const { return enviando_; }
    QString mensaje() const { return mensaje_; }
    bool confirmandoBorrar() const { return confirmandoBorrar_; }
    void setConfirmandoBorrar(bool confirmando);
    bool borrando() const { return borrando_; }
    bool conTranscripcion() const { return app_ && bool(app_->dependencias().extras.transcripcion); }
    TranscripcionModelo* transcripcion() const { return transcripcion_; }

    // The notes came on screen: the archive state of the meeting is read when none is known.
    Q_INVOKABLE void enPantalla();
    // The window shows the notes again (this meeting or another): the view starts afresh, at
    // the first question, without notice or confirmation, and the archive state is read.
    Q_INVOKABLE void empezar();
    // Ticks or unticks one action.
    Q_INVOKABLE void marcar(int indice, bool hecha);
    // Moves the questions on: an answer (Return, ignored when blank) or a skip.
    Q_INVOKABLE void siguiente(bool contestada);
    Q_INVOKABLE void decir(const QString& texto);
    Q_INVOKABLE void enviarAMiIA();
    Q_INVOKABLE void copiar();
    // Asks where to save the notes, in the desktop's save dialog, and saves them there.
    Q_INVOKABLE void descargar();
    // Writes the notes to this file, replacing it atomically, and says how it went.
    Q_INVOKABLE bool guardarEn(const QString& ruta);
    Q_INVOKABLE void verTranscripcion();
    Q_INVOKABLE void cerrarTranscripcion();
    Q_INVOKABLE void borrar();

    QCoro::Task<void> borrarAhora();
    QCoro::Task<void> descargarConDialogo();

    // The Markdown block of the answered questions, paired by position; empty when none.
    static QString aclaraciones(const QStringList& preguntas, const QStringList& respuestas);
    // The notes with the answered questions under their one clarifications heading: added to
    // that section when the notes already have one, appended as a new block otherwise.
    static QString conAclaraciones(const QString& markdown, const QStringList& preguntas,
                                   const QStringList& respuestas);
    // `markdown` with the task line of the action at `indice` of `acciones` ticked or unticked
    // ("- [x] " / "- [ ] "), so the written notes say what the notes window shows; only that line
    // of the actions section changes (LineaAccion), and nothing when no line is that action's.
    static QString conAccionMarcada(const QString& markdown, const QList<AccionActa>& acciones, qsizetype indice,
                                    bool hecha);
    // The suggested name of a downloaded file: the title cleaned for a file name, ".md" added.
    static QString nombreArchivo(const QString& titulo);

Q_SIGNALS:
    void appChanged();
    void actaChanged();
    void cerebroChanged();
    void preguntaChanged();
    void respuestaChanged();
    void enviandoChanged();
    void mensajeChanged();
    void borrarChanged();
    void transcripcionChanged();

private:
    void reiniciar();
    void setEnviando(bool enviando);
    void setBorrando(bool borrando);
    void setEscribiendo(bool escribiendo);
    // After an accepted answer: the card stands on the first of these questions the returned
    // notes still hold, or past the end when they hold none.
    void seguirCon(const QStringList& porVenir);
    static QCoro::Task<void> enviarRespuesta(QPointer<ActaModelo> yo, QPointer<AppModel> app, qint64 indice,
                                            QString texto, QStringList porVenir);

    QPointer<AppModel> app_;
    QUuid id_;
    quint64 apertura_ = 0;
    QString respuesta_;
    qsizetype pregunta_ = 0;
    QStringList respuestas_;
    // The questions still to come when an answer was kept to go out later: once it goes, the
    // notes drop its question, and the card stays on the one it shows.
    QStringList porVenir_;
    QString mensaje_;
    bool confirmandoBorrar_ = false;
    bool borrando_ = false;
    bool enviando_ = false;
    bool escribiendo_ = false;
    QPointer<TranscripcionModelo> transcripcion_;
    QList<QMetaObject::Connection> conexiones_;
};

}  // namespace corro
