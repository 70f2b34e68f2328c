#include "CorroUI/notas/ActaModelo.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/notas/CarpetaDeDescarga.h"
#include "CorroUI/notas/DestinoMarkdown.h"
#include "CorroUI/notas/LineaAccion.h"
#include "CorroUI/notas/Portapapeles.h"
#include "CorroUI/tema/Fechas.h"
#include "CorroUI/textos/Textos.h"

#include <QCoroSignal>
#include <QDir>
#include "Plataforma/Escritorio/TemporaryActivation.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVariantMap>

namespace corro {

namespace {

// An answer is one line of the notes: line breaks inside it would break the list.
QString enUnaLinea(const QString& texto) {
    static const QRegularExpression saltos(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return QString(texto).replace(saltos, QStringLiteral(" "));
}

QStringList lineasAclaraciones(const QStringList& preguntas, const QStringList& respuestas) {
    QStringList lineas;
    const qsizetype n = std::min(preguntas.size(), respuestas.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (respuestas[i].isEmpty()) continue;
        lineas << QStringLiteral("- **") + preguntas[i] + QStringLiteral("** ") + enUnaLinea(respuestas[i]);
    }
    return lineas;
}

QString encabezadoAclaraciones() { return QStringLiteral("## ") + loc("Aclaraciones"); }

}  // namespace

ActaModelo::ActaModelo(QObject* parent) : QObject(parent) {}

ActaModelo::ActaModelo(AppModel* app, QUuid id, QObject* parent) : QObject(parent) {
    setApp(app);
    setId(id);
}

void ActaModelo::setApp(AppModel* app) {
    if (app == app_) return;
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    app_ = app;
    if (app_) {
        for (auto senal : {&AppModel::actasChanged, &AppModel::reunionesChanged}) {
            conexiones_ << connect(app_, senal, this, [this] {
                if (!porVenir_.isEmpty() && !enviando_) seguirCon(porVenir_);
                Q_EMIT actaChanged();
                Q_EMIT preguntaChanged();
                Q_EMIT cerebroChanged();
            });
        }
        // On its own: showing the notes asks the archive, which answers at once from its cache;
        // the notes shown do not change with it.
        conexiones_ << connect(app_, &AppModel::cerebroChanged, this, &ActaModelo::cerebroChanged);
    }
    Q_EMIT appChanged();
    Q_EMIT actaChanged();
    Q_EMIT preguntaChanged();
    Q_EMIT cerebroChanged();
}

void ActaModelo::setId(const QUuid& id) {
    if (id == id_) return;
    id_ = id;
    reiniciar();
    Q_EMIT appChanged();
    Q_EMIT actaChanged();
    Q_EMIT cerebroChanged();
}

void ActaModelo::empezar() {
    reiniciar();
    enPantalla();
}

void ActaModelo::reiniciar() {
    // An answer still on its way belongs to the view that sent it, not to this one.
    ++apertura_;
    respuesta_.clear();
    pregunta_ = 0;
    respuestas_.clear();
    porVenir_.clear();
    mensaje_.clear();
    confirmandoBorrar_ = false;
    borrando_ = false;
    enviando_ = false;
    escribiendo_ = false;
    cerrarTranscripcion();
    Q_EMIT respuestaChanged();
    Q_EMIT preguntaChanged();
    Q_EMIT mensajeChanged();
    Q_EMIT borrarChanged();
    Q_EMIT enviandoChanged();
}

std::optional<ActaLista> ActaModelo::acta() const {
    if (!app_) return std::nullopt;
    const auto it = app_->actas().find(id_);
    if (it == app_->actas().end()) return std::nullopt;
    return it->second;
}

QString ActaModelo::titulo() const {
    const auto a = acta();
    return a ? a->titulo : QString();
}

QString ActaModelo::meta() const {
    const auto a = acta();
    if (!a) return {};
    QStringList partes{Fechas::diaYHora(a->fecha)};
    for (const Reunion& r : app_->reuniones()) {
        if (r.id() != id_) continue;
        if (r.duracion > 0) partes << Fechas::duracion(r.duracion);
        break;
    }
    return partes.join(QStringLiteral(" · "));
}

QString ActaModelo::resumen() const {
    const auto a = acta();
    return a ? a->resumen : QString();
}

QVariantList ActaModelo::acciones() const {
    QVariantList lista;
    const auto a = acta();
    if (!a) return lista;
    for (const AccionActa& accion : a->acciones) {
        const QString responsable = accion.responsable.value_or(QString());
        lista << QVariantMap{{QStringLiteral("texto"), accion.texto},
                             {QStringLiteral("responsable"), responsable},
                             {QStringLiteral("hecha"), accion.hecha},
                             {QStringLiteral("pista"), accion.responsable ? locf("Lo hace %@", {responsable}) : QString()}};
    }
    return lista;
}

QStringList ActaModelo::decisiones() const {
    const auto a = acta();
    return a ? a->decisiones : QStringList{};
}

bool ActaModelo::conCerebro() const {
    if (!app_ || !presente()) return false;
    const auto it = app_->cerebro().find(id_);
    return it != app_->cerebro().end() && !it->second.es<EstadoCerebro::Apagado>();
}

bool ActaModelo::conTarjeta() const {
    const auto a = acta();
    return a && pregunta_ < a->preguntas.size();
}

QString ActaModelo::preguntaActual() const {
    const auto a = acta();
    return a && pregunta_ < a->preguntas.size() ? a->preguntas.at(pregunta_) : QString();
}

QString ActaModelo::contador() const {
    const auto a = acta();
    if (!a || a->preguntas.size() <= 1 || pregunta_ >= a->preguntas.size()) return {};
    return locf("%lld de %lld", {qint64(pregunta_ + 1), qint64(a->preguntas.size())});
}

bool ActaModelo::conGracias() const { return presente() && !conTarjeta() && !respuestas_.isEmpty(); }

void ActaModelo::setRespuesta(const QString& respuesta) {
    if (respuesta == respuesta_) return;
    respuesta_ = respuesta;
    Q_EMIT respuestaChanged();
}

void ActaModelo::setEscribiendo(bool escribiendo) {
    escribiendo_ = escribiendo;
    Q_EMIT preguntaChanged();
}

void ActaModelo::setEnviando(bool enviando) {
    if (enviando == enviando_) return;
    enviando_ = enviando;
    Q_EMIT enviandoChanged();
}

void ActaModelo::enPantalla() {
    if (presente()) app_->mirarCerebro(id_);
}

void ActaModelo::marcar(int indice, bool hecha) {
    const auto a = acta();
    if (!a || indice < 0 || indice >= a->acciones.size()) return;
    // Made on the notes as they are now, not on this copy, and made again on whatever an answer
    // refines them into before the save goes out.
    lanzar(QStringLiteral("guardar una acción"), app_->cambiarActa(id_, [indice, hecha](ActaLista notas) {
        if (indice < notas.acciones.size()) {
            notas.acciones[indice].hecha = hecha;
            notas.markdown = conAccionMarcada(notas.markdown, notas.acciones, indice, hecha);
        }
        return notas;
    }));
}

void ActaModelo::siguiente(bool contestada) {
    const auto a = acta();
    if (!a || enviando_) return;
    const QString t = respuesta_.trimmed();
    if (contestada && t.isEmpty()) return;
    porVenir_.clear();
    const qsizetype i = pregunta_;
    while (respuestas_.size() < pregunta_) respuestas_ << QString();
    respuestas_ << (contestada ? t : QString());
    respuesta_.clear();
    ++pregunta_;
    escribiendo_ = pregunta_ < a->preguntas.size();
    Q_EMIT respuestaChanged();
    Q_EMIT preguntaChanged();

    if (!app_->respondeElServidor()) {
        if (pregunta_ < a->preguntas.size()) return;
        if (aclaraciones(a->preguntas, respuestas_).isEmpty()) {
            respuestas_.clear();
            Q_EMIT preguntaChanged();
            return;
        }
        // The answered questions leave the open list, so a later opening does not ask them
        // again, and their answers join the notes' one clarifications section.
        const QStringList preguntas = a->preguntas;
        const QStringList respuestas = respuestas_;
        lanzar(QStringLiteral("guardar las aclaraciones"),
               app_->cambiarActa(id_, [preguntas, respuestas](ActaLista notas) {
                   notas.markdown = conAclaraciones(notas.markdown, preguntas, respuestas);
                   for (qsizetype k = 0; k < std::min(preguntas.size(), respuestas.size()); ++k) {
                       if (!respuestas[k].isEmpty()) notas.preguntas.removeOne(preguntas[k]);
                   }
                   return notas;
               }));
        return;
    }

    if (pregunta_ >= a->preguntas.size() &&
        std::all_of(respuestas_.cbegin(), respuestas_.cend(), [](const QString& r) { return r.isEmpty(); })) {
        respuestas_.clear();
        Q_EMIT preguntaChanged();
    }
    if (!contestada) return;
    setEnviando(true);
    // The questions still to come, as they stood when the answer went: the server's notes may
    // drop the answered one, and the card goes on with the first of these it still holds.
    const QStringList porVenir = a->preguntas.mid(pregunta_);
    lanzar(QStringLiteral("responder una pregunta"), enviarRespuesta(this, app_, i, t, porVenir));
}

void ActaModelo::seguirCon(const QStringList& porVenir) {
    const auto a = acta();
    if (!a) return;
    qsizetype siguiente = a->preguntas.size();
    for (const QString& pregunta : porVenir) {
        if (const qsizetype donde = a->preguntas.indexOf(pregunta); donde >= 0) {
            siguiente = donde;
            break;
        }
    }
    if (siguiente == pregunta_) return;
    pregunta_ = siguiente;
    escribiendo_ = pregunta_ < a->preguntas.size();
    Q_EMIT preguntaChanged();
}

QCoro::Task<void> ActaModelo::enviarRespuesta(QPointer<ActaModelo> yo, QPointer<AppModel> app, qint64 indice,
                                              QString texto, QStringList porVenir) {
    if (!app) co_return;
    const quint64 apertura = yo->apertura_;
    const QString comprobando = loc("Compruebo si tu respuesta ha llegado. No la envío otra vez hasta saberlo.");
    const auto alComprobar = [yo, apertura, comprobando] {
        if (yo && yo->apertura_ == apertura) yo->decir(comprobando);
    };
    const AppModel::Respondida suerte = co_await app->responder(indice, yo->id_, texto, alComprobar);
    if (!yo || yo->apertura_ != apertura) co_return;
    if (suerte != AppModel::Respondida::rechazada) {
        if (yo->mensaje_ == comprobando) yo->decir({});
        yo->seguirCon(porVenir);
        if (suerte == AppModel::Respondida::guardada) {
            yo->porVenir_ = porVenir;
            yo->decir(loc("Tu respuesta no ha llegado todavía. La envío en cuanto se pueda."));
        }
        if (suerte == AppModel::Respondida::yaRespondida) {
            yo->decir(loc("Esa pregunta ya la habían respondido desde otro ordenador. Te enseño las que quedan."));
        }
    } else {
        if (indice < yo->pregunta_) {
            yo->pregunta_ = indice;
            yo->respuesta_ = texto;
            yo->respuestas_ = yo->respuestas_.mid(0, indice);
            yo->escribiendo_ = true;
            Q_EMIT yo->respuestaChanged();
            Q_EMIT yo->preguntaChanged();
        }
        yo->decir(loc("No se ha guardado la respuesta. Mira la conexión y vuelve a probar."));
    }
    yo->setEnviando(false);
}

void ActaModelo::decir(const QString& texto) {
    mensaje_ = texto;
    Q_EMIT mensajeChanged();
}

QString ActaModelo::aclaraciones(const QStringList& preguntas, const QStringList& respuestas) {
    const QStringList lineas = lineasAclaraciones(preguntas, respuestas);
    if (lineas.isEmpty()) return {};
    return QStringLiteral("\n\n") + encabezadoAclaraciones() + QStringLiteral("\n\n") + lineas.join(u'\n') + u'\n';
}

QString ActaModelo::conAclaraciones(const QString& markdown, const QStringList& preguntas, const QStringList& respuestas) {
    const QStringList nuevas = lineasAclaraciones(preguntas, respuestas);
    if (nuevas.isEmpty()) return markdown;
    QStringList lineas = markdown.split(u'\n');
    const qsizetype encabezado = lineas.indexOf(encabezadoAclaraciones());
    if (encabezado < 0) return markdown + aclaraciones(preguntas, respuestas);
    // The section ends at the next heading, or with the notes.
    qsizetype fin = encabezado + 1;
    while (fin < lineas.size() && !lineas[fin].startsWith(u'#')) ++fin;
    qsizetype ultima = fin;
    while (ultima > encabezado + 1 && lineas[ultima - 1].trimmed().isEmpty()) --ultima;
    for (qsizetype k = 0; k < nuevas.size(); ++k) lineas.insert(ultima + k, nuevas[k]);
    QString resultado = lineas.join(u'\n');
    if (!resultado.endsWith(u'\n')) resultado += u'\n';
    return resultado;
}

QString ActaModelo::conAccionMarcada(const QString& markdown, const QList<AccionActa>& acciones, qsizetype indice,
                                     bool hecha) {
    QStringList lineas = markdown.split(u'\n');
    const auto linea = LineaAccion::buscar(lineas, acciones, indice);
    if (!linea) return markdown;
    lineas[*linea].replace(*LineaAccion::caja(lineas[*linea]), 6, hecha ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "));
    return lineas.join(u'\n');
}

QString ActaModelo::nombreArchivo(const QString& titulo) {
    QString nombre = titulo;
    for (const QChar prohibido : QStringLiteral("/:\\?%*|\"<>")) nombre.replace(prohibido, u'-');
    nombre = DestinoMarkdown::limpiarTitulo(nombre);
    if (nombre.isEmpty()) nombre = QStringLiteral("acta");
    return nombre + QStringLiteral(".md");
}

void ActaModelo::enviarAMiIA() {
    const auto a = acta();
    if (!a) return;
    const auto& conexiones = app_->dependencias().conexiones;
    for (const IAConectable ia : {IAConectable::claude, IAConectable::chatgpt, IAConectable::cursor, IAConectable::claudeCode}) {
        if (!conexiones || conexiones->estado(ia) == EstadoConexionIA::sinConectar) continue;
        ponerEnPortapapeles(locf("Lee el acta «%@» de Tertulio.", {a->titulo}));
        decir(loc("Tu IA ya puede leerla. Te he copiado la frase para pedírsela."));
        return;
    }
    decir(loc("Conecta tu IA en Ajustes y podrá leer todas tus actas."));
}

void ActaModelo::copiar() {
    const auto a = acta();
    if (!a) return;
    ponerEnPortapapeles(a->markdown);
    decir(loc("Copiada. Pégala donde quieras."));
}

bool ActaModelo::guardarEn(const QString& ruta) {
    const auto a = acta();
    if (!a || ruta.isEmpty()) return false;
    QSaveFile archivo(ruta);
    const QByteArray datos = a->markdown.toUtf8();
    const bool bien = archivo.open(QIODevice::WriteOnly) && archivo.write(datos) == datos.size() && archivo.commit();
    if (bien) {
        CarpetaDeDescarga::recordar(ruta);
        decir(locf("Guardada en %@.", {QFileInfo(ruta).absoluteDir().dirName()}));
    } else {
        decir(loc("No se ha podido guardar ahí. Prueba en otra carpeta."));
    }
    return bien;
}

void ActaModelo::descargar() { lanzar(QStringLiteral("descargar el acta"), descargarConDialogo()); }

QCoro::Task<void> ActaModelo::descargarConDialogo() {
    const auto a = acta();
    if (!a) co_return;
    auto dialogo = std::make_unique<QFileDialog>();
    dialogo->setObjectName(QStringLiteral("dialogoDescarga"));
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    dialogo->setNameFilter(QStringLiteral("Markdown (*.md)"));
    dialogo->setDefaultSuffix(QStringLiteral("md"));
    dialogo->setDirectory(CarpetaDeDescarga::inicial());
    dialogo->selectFile(nombreArchivo(a->titulo));
    dialogo->setWindowModality(Qt::ApplicationModal);
    // No nested event loop: the dialog is awaited, so uploads and the clock go on meanwhile. The
    // notes window may close during the wait: the hold on it is taken before.
    QPointer<ActaModelo> yo(this);
    dialogo->show();
    // The dialog comes to the front, and the front goes back where it was once it is answered.
    const auto anterior = plataforma::TemporaryActivation::begin(dialogo->windowHandle());
    co_await qCoro(dialogo.get(), &QDialog::finished);
    plataforma::TemporaryActivation::end(anterior);
    if (!yo || dialogo->result() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) co_return;
    guardarEn(dialogo->selectedFiles().constFirst());
}

void ActaModelo::verTranscripcion() {
    const auto a = acta();
    if (!a || !conTranscripcion()) return;
    cerrarTranscripcion();
    transcripcion_ = new TranscripcionModelo(a->titulo, id_, app_->dependencias().extras.transcripcion, this);
    transcripcion_->cargar();
    Q_EMIT transcripcionChanged();
}

void ActaModelo::cerrarTranscripcion() {
    if (!transcripcion_) return;
    // Its fetch, when still running, finds the model gone and drops the answer.
    transcripcion_->deleteLater();
    transcripcion_.clear();
    Q_EMIT transcripcionChanged();
}

void ActaModelo::setConfirmandoBorrar(bool confirmando) {
    if (confirmando == confirmandoBorrar_) return;
    confirmandoBorrar_ = confirmando;
    Q_EMIT borrarChanged();
}

void ActaModelo::setBorrando(bool borrando) {
    if (borrando == borrando_) return;
    borrando_ = borrando;
    Q_EMIT borrarChanged();
}

void ActaModelo::borrar() {
    setConfirmandoBorrar(false);
    if (borrando_ || !presente()) return;
    lanzar(QStringLiteral("borrar la reunión"), borrarAhora());
}

QCoro::Task<void> ActaModelo::borrarAhora() {
    setBorrando(true);
    QPointer<ActaModelo> yo(this);
    QPointer<AppModel> app = app_;
    bool borrada = false;
    if (app) borrada = co_await app->borrarReunion(id_);
    if (!yo) co_return;
    if (!borrada) decir(loc("No se ha podido borrar la reunión. Mira la conexión y vuelve a probar."));
    setBorrando(false);
}

}  // namespace corro
