#include "CorroUI/pantallas/GrabandoModelo.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/tema/Fechas.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

GrabandoModelo::GrabandoModelo(QObject* parent) : GrabandoModelo(nullptr, std::make_shared<RelojSistema>(), parent) {}

GrabandoModelo::GrabandoModelo(AppModel* app, std::shared_ptr<Reloj> reloj, QObject* parent)
    : QObject(parent), relojSistema_(std::move(reloj)) {
    connect(&muestras_, &QTimer::timeout, this, &GrabandoModelo::muestrear);
    connect(&segundos_, &QTimer::timeout, this, &GrabandoModelo::actualizarReloj);
    connect(&avisos_, &QTimer::timeout, this, &GrabandoModelo::actualizarAviso);
    segundos_.setInterval(intervaloReloj);
    avisos_.setInterval(intervaloAviso);
    setApp(app);
}

void GrabandoModelo::setApp(AppModel* app) {
    if (app == app_) return;
    app_ = app;
    conectar();
    actualizarReloj();
    actualizarAviso();
    Q_EMIT appChanged();
    Q_EMIT capturasChanged();
    Q_EMIT parandoChanged();
    Q_EMIT historialChanged();
}

void GrabandoModelo::setActivo(bool activo) {
    if (activo == activo_) return;
    activo_ = activo;
    // A screen shown again starts from a flat history.
    if (activo_) {
        historial_ = {};
        Q_EMIT historialChanged();
        actualizarReloj();
        actualizarAviso();
    }
    programar();
    Q_EMIT activoChanged();
}

void GrabandoModelo::setReducirMovimiento(bool reducir) {
    if (reducir == reducirMovimiento_) return;
    reducirMovimiento_ = reducir;
    programar();
    Q_EMIT reducirMovimientoChanged();
}

void GrabandoModelo::programar() {
    muestras_.setInterval(reducirMovimiento_ ? intervaloMuestrasReducido : intervaloMuestras);
    const bool enMarcha = activo_ && app_;
    for (QTimer* t : {&muestras_, &segundos_, &avisos_}) {
        if (enMarcha && !t->isActive()) t->start();
        if (!enMarcha) t->stop();
    }
}

void GrabandoModelo::conectar() {
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    programar();
    if (!app_) return;
    AppModel* app = app_;
    const auto aviso = [this] { actualizarAviso(); };
    const auto capturas = [this] { Q_EMIT capturasChanged(); };
    conexiones_ << connect(app, &AppModel::preguntaFinChanged, this, aviso)
                << connect(app, &AppModel::pistaMudaChanged, this, aviso)
                << connect(app, &AppModel::otrosCalladosChanged, this, aviso)
                << connect(app, &AppModel::llamadaFaceTimeChanged, this, aviso)
                << connect(app, &AppModel::parandoChanged, this, &GrabandoModelo::parandoChanged)
                << connect(app, &AppModel::conCapturasChanged, this, capturas)
                << connect(app, &AppModel::capturasHechasChanged, this, capturas)
                << connect(app, &AppModel::derivadoChanged, this, [this] { actualizarReloj(); });
    if (const auto& grabadora = app->dependencias().grabadora) {
        conexiones_ << connect(grabadora.get(), &Grabadora::pistasCaidasCambiadas, this, aviso)
                    << connect(grabadora.get(), &Grabadora::estadoCambiado, this, [this] { actualizarReloj(); });
    }
    if (const auto& servicio = app->dependencias().capturas) {
        conexiones_ << connect(servicio.get(), &CapturasPantalla::pausadasCambiado, this, capturas)
                    << connect(servicio.get(), &CapturasPantalla::disponiblesCambiado, this, capturas);
    }
}

void GrabandoModelo::actualizarReloj() {
    double segundos = 0;
    if (app_ && app_->dependencias().grabadora) {
        // Held: the case points into the state, which the call hands back as a temporary.
        const EstadoGrabadora estado = app_->dependencias().grabadora->estado();
        if (const auto* g = estado.como<EstadoGrabadora::Grabando>()) {
            const QDateTime inicio = g->desde.addMSecs(-qint64(app_->segundosAntesDelCorte * 1000));
            segundos = double(inicio.msecsTo(relojSistema_->ahora())) / 1000;
        }
    }
    const QString texto = Fechas::reloj(segundos);
    if (texto == reloj_) return;
    reloj_ = texto;
    Q_EMIT relojChanged();
}

void GrabandoModelo::muestrear() {
    if (!app_ || !app_->dependencias().grabadora) return;
    historial_.apuntar(app_->dependencias().grabadora->niveles());
    Q_EMIT historialChanged();
}

QString GrabandoModelo::seOyeAmbas() const {
    const NivelesPistas n = app_ && app_->dependencias().grabadora ? app_->dependencias().grabadora->niveles()
                                                                    : NivelesPistas::silencio();
    return n.mic > umbralSonido && n.sistema > umbralSonido ? loc("Sí") : loc("Todavía no");
}

double GrabandoModelo::nivelOrbe() const { return app_ ? app_->orbLevel() : 0; }

bool GrabandoModelo::conServicioCapturas() const { return app_ && app_->conCapturas() && app_->dependencias().capturas; }

bool GrabandoModelo::conFilaCapturas() const { return app_ && (app_->puedeCapturarAMano() || conServicioCapturas()); }

bool GrabandoModelo::conContador() const {
    if (!app_) return false;
    return app_->capturasHechas() >= 1 || (conServicioCapturas() && app_->dependencias().capturas->disponibles());
}

QString GrabandoModelo::textoContador() const {
    const int n = app_ ? app_->capturasHechas() : 0;
    return n == 1 ? loc("1 captura") : locf("%lld capturas", {qint64(n)});
}

QString GrabandoModelo::valorContador() const { return locf("%lld capturas", {qint64(app_ ? app_->capturasHechas() : 0)}); }

bool GrabandoModelo::capturasPausadas() const { return conServicioCapturas() && app_->dependencias().capturas->pausadas(); }

bool GrabandoModelo::conCapturaManual() const { return app_ && app_->puedeCapturarAMano(); }

bool GrabandoModelo::conPausa() const { return conServicioCapturas() && app_->dependencias().capturas->disponibles(); }

bool GrabandoModelo::sinPermisoPantalla() const {
    return conServicioCapturas() && !app_->dependencias().capturas->disponibles();
}

bool GrabandoModelo::parando() const { return app_ && app_->parando(); }

void GrabandoModelo::actualizarAviso() {
    AvisoGrabacion::Estado estado;
    if (app_) {
        if (const auto fin = app_->preguntaFin()) estado.preguntaFin = app_->textoFin(*fin);
        if (const auto& g = app_->dependencias().grabadora) estado.pistasCaidas = g->pistasCaidas();
        estado.llamadaFaceTime = app_->llamadaFaceTime();
        estado.pistaMuda = app_->pistaMuda();
        estado.otrosCallados = app_->otrosCallados();
    }
    const AvisoGrabacion nuevo = AvisoGrabacion::elegir(estado);
    if (nuevo == aviso_) return;
    aviso_ = nuevo;
    Q_EMIT avisoChanged();
}

void GrabandoModelo::terminar() {
    // The button is disabled while stopping, and the model ignores a second call anyway.
    if (app_ && !app_->parando()) lanzar(QStringLiteral("terminar la reunión"), app_->terminar());
}

void GrabandoModelo::capturar() {
    if (!app_) return;
    QPointer<AppModel> app = app_;
    lanzar(QStringLiteral("capturar la pantalla"), [](QPointer<AppModel> a) -> QCoro::Task<void> {
        if (a) co_await a->capturarPantalla();
    }(app));
}

void GrabandoModelo::pausarCapturas() {
    if (!conServicioCapturas()) return;
    const auto& servicio = app_->dependencias().capturas;
    servicio->pausar(!servicio->pausadas());
}

}  // namespace corro
