#include "CorroUI/cerebro/CerebroActaModelo.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/cerebro/TextoFalloCerebro.h"
#include "CorroUI/cerebro/TextoSugerido.h"
#include "CorroUI/modelo/AppModel.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

namespace {

using Tipo = EstadoCerebro::Tipo;

}  // namespace

QCoro::Task<void> CerebroActaModelo::guardarDesde(QPointer<CerebroActaModelo> tarjeta, QPointer<AppModel> app,
                                                  QUuid reunion, QString entidad) {
    const bool confirmada = entidad != EntidadCerebro::automatico;
    if (app) co_await app->guardarEnCerebro(reunion, entidad, confirmada);
    if (tarjeta) tarjeta->setGuardando(reunion, false);
}

CerebroActaModelo::CerebroActaModelo(QObject* parent) : QObject(parent) {}

CerebroActaModelo::CerebroActaModelo(AppModel* app, QUuid reunion, QObject* parent) : QObject(parent) {
    reunion_ = reunion;
    setApp(app);
}

void CerebroActaModelo::setApp(AppModel* app) {
    if (app_ == app) return;
    QObject::disconnect(conexion_);
    app_ = app;
    if (app_) conexion_ = connect(app_, &AppModel::cerebroChanged, this, &CerebroActaModelo::alCambiarEstado);
    Q_EMIT appChanged();
    alCambiarEstado();
}

void CerebroActaModelo::setReunion(const QUuid& reunion) {
    if (reunion_ == reunion) return;
    reunion_ = reunion;
    // Another meeting: nothing of the previous card's choice applies, and a save still followed
    // for the previous one does not hold this one's button.
    sugerencia_.reset();
    elegida_ = EntidadCerebro::automatico;
    Q_EMIT appChanged();
    Q_EMIT elegidaChanged();
    Q_EMIT guardandoChanged();
    alCambiarEstado();
}

void CerebroActaModelo::alCambiarEstado() {
    // Coming on screen reads the meeting's state when the model has none yet.
    if (app_ && !reunion_.isNull() && !estado()) app_->mirarCerebro(reunion_);
    const bool cargada = cargar();
    // The chooser's entries first, then the entry it stands on: a list that arrives after its
    // position would put the chooser back on the first entry.
    Q_EMIT estadoChanged();
    if (cargada) Q_EMIT elegidaChanged();
}

bool CerebroActaModelo::cargar() {
    if (sugerencia_ || !app_ || reunion_.isNull()) return false;
    // Only once the note waits for a choice: while it is prepared the notes file is already
    // there but the routing is not, and a suggestion read then would stay without it.
    const std::optional<EstadoCerebro> e = estado();
    if (!e || !(e->es<EstadoCerebro::PorGuardar>() || e->es<EstadoCerebro::Pendiente>() || e->es<EstadoCerebro::Aparcada>())) {
        return false;
    }
    const std::optional<CerebroAutomatico>& cerebro = app_->dependencias().cerebro;
    if (!cerebro) return false;
    sugerencia_ = cerebro->sugerencia(reunion_);
    if (!sugerencia_) return false;  // tried again at the next change of the state
    elegida_ = sugerencia_->preseleccionada;
    return true;
}

std::optional<EstadoCerebro> CerebroActaModelo::estado() const {
    if (!app_) return std::nullopt;
    const auto it = app_->cerebro().find(reunion_);
    if (it == app_->cerebro().end()) return std::nullopt;
    return it->second;
}

CerebroActaModelo::Contenido CerebroActaModelo::contenido() const {
    const std::optional<EstadoCerebro> e = estado();
    if (!e) return Contenido::Nada;
    switch (e->tipo()) {
    case Tipo::apagado: return Contenido::Nada;
    case Tipo::preparando:
    case Tipo::enCola: return Contenido::Espera;
    case Tipo::archivada: return Contenido::Archivada;
    case Tipo::sinVoz: return Contenido::Nota;
    case Tipo::porGuardar:
    case Tipo::pendiente: return sugerencia_ ? Contenido::Eleccion : Contenido::Nota;
    case Tipo::aparcada: return Contenido::Aparcada;
    }
    return Contenido::Nada;
}

QString CerebroActaModelo::texto() const {
    const std::optional<EstadoCerebro> e = estado();
    if (!e) return {};
    switch (e->tipo()) {
    case Tipo::preparando: return loc("Mirando a dónde va…");
    case Tipo::enCola: return loc("Guardando en tu cerebro…");
    case Tipo::archivada: return loc("Guardada en tu cerebro.");
    case Tipo::sinVoz: return loc("No hubo voz en esta reunión: no hay nada que guardar en tu cerebro.");
    case Tipo::porGuardar:
    case Tipo::pendiente: return sugerencia_ ? QString() : sinPreparar();
    case Tipo::apagado:
    case Tipo::aparcada: return {};
    }
    return {};
}

QString CerebroActaModelo::sinPreparar() const {
    const QString linea = loc("Todavía no está preparada. Lo vuelvo a intentar al abrir la app.");
    // A preparation that failed says why, as the banner did.
    const std::optional<CerebroAutomatico>& cerebro = app_->dependencias().cerebro;
    if (!cerebro || !cerebro->fallos) return linea;
    for (const FalloCerebro& fallo : cerebro->fallos()) {
        if (fallo.reunion == reunion_) return linea + u' ' + TextoFalloCerebro::causa(fallo);
    }
    return linea;
}

QString CerebroActaModelo::aviso() const {
    const std::optional<EstadoCerebro> e = estado();
    if (!e) return {};
    if (e->es<EstadoCerebro::Aparcada>()) return loc("No se ha guardado sola: elige su entidad y pulsa Guardar.");
    // A save that could not be queued: the user may try again with the same choice.
    if (e->es<EstadoCerebro::Pendiente>() && sugerencia_) {
        return loc("No se ha podido dejar en la cola del archivador. Prueba otra vez.");
    }
    return {};
}

QString CerebroActaModelo::motivo() const {
    const std::optional<EstadoCerebro> e = estado();
    const auto* aparcada = e ? e->como<EstadoCerebro::Aparcada>() : nullptr;
    return aparcada ? aparcada->motivo : QString();
}

bool CerebroActaModelo::conSelector() const {
    const Contenido c = contenido();
    return sugerencia_ && (c == Contenido::Eleccion || c == Contenido::Aparcada);
}

QString CerebroActaModelo::sugerido() const { return sugerencia_ ? sugerido(*sugerencia_) : QString(); }

QString CerebroActaModelo::sugerido(const SugerenciaCerebro& sugerencia) {
    return textoSugerido(sugerencia.entidadSugerida, sugerencia.proyectoSugerido);
}

QString CerebroActaModelo::explicacion() const {
    return sugerencia_ ? sugerencia_->explicacion.value_or(QString()) : QString();
}

QString CerebroActaModelo::avisoRouting() const { return sugerencia_ ? sugerencia_->aviso.value_or(QString()) : QString(); }

QString CerebroActaModelo::lineaTruncada() const {
    if (!sugerencia_ || !sugerencia_->actaTruncada) return {};
    return loc("El acta salió cortada por longitud: revisa el final antes de guardar.");
}

QStringList CerebroActaModelo::nombres() const {
    QStringList lista;
    if (sugerencia_) {
        for (const EntidadCerebro& entidad : sugerencia_->entidades) lista.append(entidad.nombre);
    }
    return lista;
}

int CerebroActaModelo::indiceElegida() const {
    if (!sugerencia_) return -1;
    for (qsizetype i = 0; i < sugerencia_->entidades.size(); ++i) {
        if (sugerencia_->entidades.at(i).id == elegida_) return int(i);
    }
    return -1;
}

void CerebroActaModelo::setIndiceElegida(int indice) {
    if (!sugerencia_ || indice < 0 || indice >= sugerencia_->entidades.size()) return;
    const QString id = sugerencia_->entidades.at(indice).id;
    if (id == elegida_) return;
    elegida_ = id;
    Q_EMIT elegidaChanged();
}

bool CerebroActaModelo::conMarcaAMano() const {
    return app_ && app_->dependencias().cerebro && bool(app_->dependencias().cerebro->marcarGuardada);
}

void CerebroActaModelo::guardar() {
    if (!app_ || guardando() || reunion_.isNull()) return;
    setGuardando(reunion_, true);
    lanzar(QStringLiteral("guardar en el cerebro"),
           guardarDesde(QPointer<CerebroActaModelo>(this), app_, reunion_, elegida_));
}

void CerebroActaModelo::marcarGuardada() {
    if (app_ && !reunion_.isNull()) app_->marcarGuardadaEnCerebro(reunion_);
}

void CerebroActaModelo::setGuardando(QUuid reunion, bool guardando) {
    if (guardandoEn_.contains(reunion) == guardando) return;
    if (guardando) {
        guardandoEn_.insert(reunion);
    } else {
        guardandoEn_.remove(reunion);
    }
    if (reunion == reunion_) Q_EMIT guardandoChanged();
}

}  // namespace corro
