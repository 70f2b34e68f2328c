#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/json/FormasJson.h"
#include "CorroUI/modelo/CreacionReunion.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace corro {

namespace {

// The key, in a saved meeting's record, of the number of actions its notes hold.
constexpr auto claveAcciones = "acciones";

template <class T>
bool cambiar(T& campo, T nuevo) {
    if (campo == nuevo) return false;
    campo = std::move(nuevo);
    return true;
}

}  // namespace

AppModel::AppModel(Dependencias dependencias, std::shared_ptr<plataforma::Preferencias> defaults,
                   std::shared_ptr<Dormidor> dormidor, std::shared_ptr<Reloj> reloj, QObject* parent)
    : QObject(parent),
      dependencias_(std::move(dependencias)),
      defaults_(std::move(defaults)),
      dormidor_(std::move(dormidor)),
      reloj_(std::move(reloj)),
      sinEnviar_(std::make_unique<CambiosSinEnviar>(dependencias_.carpetaCambios.isEmpty()
                                                        ? plataforma::CarpetasXdg::datos() + QStringLiteral("/cambios")
                                                        : dependencias_.carpetaCambios)) {
    // Read without writing it back.
    conCapturas_ = defaults_->booleano(QLatin1String(claveCapturas)).value_or(false);
    if (const auto& grabadora = dependencias_.grabadora) {
        connect(grabadora.get(), &Grabadora::estadoCambiado, this, &AppModel::derivadoChanged);
        connect(grabadora.get(), &Grabadora::estadoCambiado, this, &AppModel::orbLevelChanged);
        connect(grabadora.get(), &Grabadora::nivelesCambiados, this, &AppModel::orbLevelChanged);
    }
    if (const auto& permisos = dependencias_.permisos) {
        connect(permisos.get(), &Permisos::estadosCambiados, this, &AppModel::derivadoChanged);
    }
    prepararGanchos();
    // A count learnt from notes fetched or changed in this run is saved with its meeting.
    connect(this, &AppModel::actasChanged, this, [this] {
        if (recordarReuniones_) guardarReuniones();
    });
}

AppModel::~AppModel() = default;

void AppModel::setReuniones(QList<Reunion> reuniones) {
    if (cambiar(reuniones_, std::move(reuniones))) {
        Q_EMIT reunionesChanged();
        Q_EMIT derivadoChanged();
    }
    if (recordarReuniones_) guardarReuniones();
}

void AppModel::setEnCurso(OptReunion reunion) {
    if (cambiar(enCurso_, std::move(reunion))) {
        Q_EMIT enCursoChanged();
        Q_EMIT derivadoChanged();
    }
}

void AppModel::setParando(bool parando) {
    if (cambiar(parando_, parando)) Q_EMIT parandoChanged();
}

void AppModel::setProgreso(ProgresoProcesado progreso) {
    if (cambiar(progreso_, std::move(progreso))) Q_EMIT progresoChanged();
}

void AppModel::setAviso(const QString& aviso) {
    if (cambiar(aviso_, aviso)) Q_EMIT avisoChanged();
}

void AppModel::setConCapturas(bool con) {
    if (cambiar(conCapturas_, con)) Q_EMIT conCapturasChanged();
    defaults_->poner(QLatin1String(claveCapturas), con);
}

void AppModel::setPistaMuda(OptPista pista) {
    if (cambiar(pistaMuda_, pista)) Q_EMIT pistaMudaChanged();
}

void AppModel::setOtrosCallados(bool callados) {
    if (cambiar(otrosCallados_, callados)) Q_EMIT otrosCalladosChanged();
}

void AppModel::setLlamadaFaceTime(bool llamada) {
    if (cambiar(llamadaFaceTime_, llamada)) Q_EMIT llamadaFaceTimeChanged();
}

void AppModel::setPreguntaFin(OptMotivoFin motivo) {
    if (cambiar(preguntaFin_, motivo)) Q_EMIT preguntaFinChanged();
}

void AppModel::setCapturasAMano(int n) {
    if (cambiar(capturasAMano_, n)) Q_EMIT capturasAManoChanged();
}

void AppModel::setActaDelante(QUuid id) {
    if (cambiar(actaDelante_, id)) Q_EMIT actaDelanteChanged();
}

void AppModel::setNotificador(std::shared_ptr<Notificador> notificador) {
    notificador_ = std::move(notificador);
    conectarNotificador();
}

std::optional<qint64> AppModel::acciones(QUuid id) const {
    if (const auto acta = actas_.find(id); acta != actas_.end()) return acta->second.acciones.size();
    if (const auto guardadas = accionesGuardadas_.find(id); guardadas != accionesGuardadas_.end()) return guardadas->second;
    return std::nullopt;
}

void AppModel::guardarReuniones() {
    QJsonArray lista;
    for (const Reunion& r : reuniones_.first(std::min<qsizetype>(maximoGuardadas, reuniones_.size()))) {
        // Chunk lists are never saved: they are read again from disk when needed.
        QJsonObject registro = aJson(Reunion(r.id(), r.titulo, r.inicio, r.duracion, r.fase(), {}, r.borrarAudio));
        // Beside the meeting, what its row shows of its notes, so the next launch shows it too
        // without fetching them.
        if (const std::optional<qint64> n = acciones(r.id())) registro.insert(QLatin1String(claveAcciones), *n);
        lista.append(registro);
    }
    defaults_->poner(QLatin1String(claveReuniones), lista);
}

void AppModel::recordarReunionesDeEsteOrdenador() {
    const QJsonValue guardado = defaults_->valor(QLatin1String(claveReuniones));
    QList<Reunion> leidas;
    bool ilegible = !guardado.isUndefined() && !guardado.isArray();
    for (const QJsonValue& valor : guardado.toArray()) {
        // One record that cannot be read is dropped alone.
        try {
            const Reunion r = desdeJson<Reunion>(valor);
            leidas << Reunion(r.id(), r.titulo, r.inicio, r.duracion, r.fase(), {}, r.borrarAudio);
            const QJsonValue acciones = valor[QLatin1String(claveAcciones)];
            if (acciones.isDouble() && acciones.toInteger(-1) >= 0) {
                accionesGuardadas_.insert_or_assign(r.id(), acciones.toInteger());
            }
        } catch (const ErrorJson&) {
            ilegible = true;
        }
    }
    // What could not be read is kept aside before the merged list is saved over it.
    if (ilegible) defaults_->poner(QLatin1String(claveReunionesIlegibles), guardado);

    QList<Reunion> lista = reuniones_;
    for (const Reunion& r : leidas) {
        const bool enMemoria = std::any_of(lista.cbegin(), lista.cend(), [&](const Reunion& o) { return o.id() == r.id(); });
        if (!enMemoria) lista << r;
    }
    recordarReuniones_ = true;
    std::stable_sort(lista.begin(), lista.end(), [](const Reunion& a, const Reunion& b) { return a.inicio > b.inicio; });
    setReuniones(std::move(lista));
}

void AppModel::notificar(const std::optional<AvisoSistema>& aviso) {
    if (!aviso || avisados_.contains(aviso->id)) return;
    // Counted as sent even when nobody sends it, so it is never sent later in this run.
    avisados_.insert(aviso->id);
    if (notificador_) notificador_->enviar(*aviso);
}

}  // namespace corro
