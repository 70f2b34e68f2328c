#include "CorroCapture/grabadora/GrabadoraNativa.h"

#include "CorroCapture/almacen/Diagnostico.h"
#include "CorroCapture/almacen/ErrorAlmacen.h"
#include "CorroCapture/almacen/NombreTrozo.h"
#include "CorroCapture/almacen/Rescate.h"
#include "CorroCapture/audio/DosPistas.h"
#include "CorroCapture/grabadora/Campanilla.h"
#include "CorroCapture/grabadora/DiagnosticoPrueba.h"
#include "CorroCapture/FalloDe.h"
#include "CorroCapture/grabadora/SesionCaptura.h"
#include "CorroCapture/llamadas/LlamadaEnCurso.h"
#include "CorroCore/asincronia/Aparte.h"
#include "Plataforma/Audio/ConsultaPulso.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace corro {

namespace {

const FalloCaptura kYaGrabando = FalloCaptura::Interno{QStringLiteral("ya está grabando")};
const FalloCaptura kYaProbando = FalloCaptura::Interno{QStringLiteral("ya está probando")};

PermissionStatus preguntarAlServidor() {
    plataforma::ConsultaPulso consulta;
    return AudioCapturePermission::observar(consulta, plataforma::OrigenCaptura::microfono);
}

QString rutaMarca(const QString& carpetaReunion) {
    return carpetaReunion + QLatin1Char('/') + NombreTrozo::marcaGrabando.toString();
}

// The marker goes, and the folder too when nothing else is left in it; failures are ignored.
void quitarMarcaYCarpetaVacia(const QString& carpetaReunion) {
    QFile::remove(rutaMarca(carpetaReunion));
    QDir().rmdir(carpetaReunion);  // only succeeds when empty
}

template <typename F>
auto comoFalloDeAlmacen(F accion) {
    try {
        return accion();
    } catch (const ErrorAlmacen& e) {
        throw FalloCaptura(FalloCaptura::Interno{QString::fromUtf8(e.what())});
    }
}

// Runs `aviso` later on the main thread with the recorder, if the recorder still exists then.
// Called from the recording's threads, which may outlive the recorder (a stop still closing the
// last chunks): they hold it weakly, never by its address.
template <typename F>
void alHiloPrincipal(const QPointer<GrabadoraNativa>& yo, F aviso) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [yo, aviso = std::move(aviso)]() mutable {
            if (yo) aviso(*yo);
        },
        Qt::QueuedConnection);
}

}  // namespace

GrabadoraNativa::GrabadoraNativa(QString carpeta, double duracionTrozo, const plataforma::Pantalla& pantalla,
                                 Dormidor& dormidor, const Reloj& reloj, OpcionesGrabadora opciones, QObject* parent)
    : Grabadora(parent),
      carpeta_(std::move(carpeta)),
      duracionTrozo_(duracionTrozo),
      dormidor_(dormidor),
      reloj_(reloj),
      permisoMicro_(opciones.permisoMicro ? std::move(opciones.permisoMicro) : PermisoMicro(&preguntarAlServidor)),
      programarReintentos_(std::move(opciones.programarReintentos)) {
    if (!(duracionTrozo_ > 0)) throw std::invalid_argument("GrabadoraNativa: the chunk length must be positive");
    controles_ = new ControlesCaptura(carpeta_, pantalla, dormidor, reloj, [this] { return reunionEnCurso(); }, this);
    connect(controles_, &ControlesCaptura::capturasAutomaticasCambiado, this, &GrabadoraNativa::capturasAutomaticasCambiado);
    connect(controles_, &ControlesCaptura::sinCapturasCambiado, this, &GrabadoraNativa::sinCapturasCambiado);
    connect(controles_, &ControlesCaptura::numeroCapturasCambiado, this, &GrabadoraNativa::numeroCapturasCambiado);
    connect(controles_, &ControlesCaptura::capturasManualesCambiado, this, &GrabadoraNativa::capturasManualesCambiado);
}

GrabadoraNativa::~GrabadoraNativa() {
    // Nothing may call back into a recorder that is gone: the recording's threads end here.
    if (const auto sesion = std::exchange(sesion_, nullptr)) {
        sesion->cerrar();
        QFile::remove(rutaMarca(sesion->carpeta()));
    }
}

void GrabadoraNativa::setEsperaArranque(double segundos) {
    if (segundos == esperaArranque_) return;
    esperaArranque_ = segundos;
    Q_EMIT esperaArranqueCambiada();
}

std::optional<QUuid> GrabadoraNativa::reunionEnCurso() const {
    if (!sesion_) return std::nullopt;
    return sesion_->reunion();
}

QString GrabadoraNativa::carpetaDe(const QUuid& reunion) const { return NombreTrozo::carpeta(reunion, carpeta_); }

void GrabadoraNativa::fallar(const FalloCaptura& fallo) {
    ponerEstado(EstadoGrabadora::Fallo{fallo});
    throw fallo;
}

// ---- Start and stop --------------------------------------------------------------------------

QCoro::Task<void> GrabadoraNativa::empezar(QUuid reunion) { return empezarDesde(reunion, 0); }

QCoro::Task<void> GrabadoraNativa::empezarDesde(QUuid reunion, qint64 primerIndice) {
    if (arrancando_ || estado_.es<EstadoGrabadora::Preparando>() || estado_.es<EstadoGrabadora::Grabando>())
        throw kYaGrabando;
    // A recording and the recording test would fight over the devices and the levels.
    if (probando_) throw kYaProbando;
    const QPointer<GrabadoraNativa> yo(this);
    arrancando_ = true;
    std::exception_ptr error;
    QCoro::Task<void> arranque = arrancar(reunion, primerIndice);
    try {
        co_await std::move(arranque);
    } catch (...) {
        error = std::current_exception();
    }
    if (!yo) co_return;
    arrancando_ = false;
    // A stop that waited for this start carries on from here.
    Q_EMIT arranqueTerminado();
    if (error) std::rethrow_exception(error);
}

QCoro::Task<void> GrabadoraNativa::arrancar(QUuid reunion, qint64 primerIndice) {
    const QPointer<GrabadoraNativa> yo(this);
    QCoro::Task<void> permiso = comprobarPermisoMicro();
    co_await std::move(permiso);
    if (!yo) co_return;
    ponerEstado(EstadoGrabadora::Preparando{});

    const QString carpetaReunion = carpetaDe(reunion);
    {
        // The marker is a plain write: it only has to exist.
        QFile marca(rutaMarca(carpetaReunion));
        if (!QDir().mkpath(carpetaReunion)) {
            fallar(FalloCaptura::Interno{QStringLiteral("preparar la carpeta: no se pudo crear ") + carpetaReunion});
        }
        QFile::setPermissions(carpetaReunion, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!marca.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fallar(FalloCaptura::Interno{QStringLiteral("preparar la carpeta: ") + marca.errorString()});
        }
    }

    DosPistas::Grabar modo;
    modo.reunion = reunion;
    modo.carpeta = carpetaReunion;
    modo.duracionTrozo = duracionTrozo_;
    modo.primerIndice = primerIndice;
    for (const Pista pista : {Pista::mic, Pista::sistema})
        modo.primerIndicePorPista[pista] = primerIndiceLibre(carpetaReunion, primerIndice, pista);
    modo.alTrozo = [yo](const Trozo& trozo) {
        // Every chunk is handed on, the last ones (closed after the stop) included.
        alHiloPrincipal(yo, [trozo](GrabadoraNativa& grabadora) {
            if (grabadora.alTrozoListo) grabadora.alTrozoListo(trozo);
        });
    };
    const auto escritor = std::make_shared<DosPistas>(std::move(modo), periodoEscritor);
    const auto sesion = SesionCaptura::crear(reunion, carpetaReunion, escritor, programarReintentos_);
    ponerPistasCaidas({});
    ponerCambiosDeMicro(0);
    controles_->grabacionEmpezada();

    QCoro::Task<void> montaje = sesion->montar(esperaArranque_, true, [yo, reunion](Pista pista, const AvisoFuente& aviso) {
        alHiloPrincipal(yo, [pista, aviso, reunion](GrabadoraNativa& grabadora) {
            grabadora.avisoDeFuente(pista, aviso, reunion);
        });
    });
    std::exception_ptr error;
    try {
        co_await std::move(montaje);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        enSegundoPlano([sesion] { sesion->cerrar(); });
        quitarMarcaYCarpetaVacia(carpetaReunion);
        if (yo) fallar(falloDe(error));
        co_return;
    }
    if (!yo) {
        enSegundoPlano([sesion] { sesion->cerrar(); });
        co_return;
    }
    escritor->fijarAlNivel([yo, reunion](const NivelesPistas& niveles) {
        alHiloPrincipal(yo, [niveles, reunion](GrabadoraNativa& grabadora) { grabadora.publicar(niveles, reunion); });
    });
    escritor->fijarAlFallo([yo, reunion](const FalloCaptura& fallo) {
        alHiloPrincipal(yo, [fallo, reunion](GrabadoraNativa& grabadora) { grabadora.fallaGrabando(fallo, reunion); });
    });
    escritor->arrancar();
    sesion_ = sesion;
    ponerEstado(EstadoGrabadora::Grabando{reloj_.ahora()});
    controles_->arrancarCapturas(carpetaReunion);
}

QCoro::Task<void> GrabadoraNativa::comprobarPermisoMicro() {
    QCoro::Task<PermissionStatus> pregunta = aparte<PermissionStatus>(permisoMicro_);
    const PermissionStatus permiso = co_await std::move(pregunta);
    // Nobody can be asked on this system: an undecided microphone is tried, and its start says.
    if (permiso == PermissionStatus::denied) fallar(FalloCaptura::SinPermiso{Permiso::microfono});
}

QCoro::Task<QList<Trozo>> GrabadoraNativa::parar() {
    const QPointer<GrabadoraNativa> yo(this);
    if (arrancando_) {
        // Remembered: once the start is over, a recording it left running is stopped at once.
        auto fin = qCoro(this, &GrabadoraNativa::arranqueTerminado);
        co_await std::move(fin);
        if (!yo) co_return {};
    }
    if (!sesion_) co_return {};
    const auto sesion = std::exchange(sesion_, nullptr);  // late notices of this recording now drop
    QCoro::Task<std::vector<Trozo>> cierre = aparte<std::vector<Trozo>>([sesion] { return sesion->cerrar(); });
    const std::vector<Trozo> trozos = co_await std::move(cierre);
    if (!yo) co_return QList<Trozo>(trozos.begin(), trozos.end());
    framesPerdidos_ = sesion->framesPerdidos();
    origenNs_ = sesion->origenNs();
    terminar(*sesion);
    ponerEstado(EstadoGrabadora::Parada{});
    ponerNiveles(NivelesPistas::silencio());
    ponerPistasCaidas({});
    co_return QList<Trozo>(trozos.begin(), trozos.end());
}

void GrabadoraNativa::terminar(const SesionCaptura& sesion) {
    controles_->grabacionTerminada(sesion.carpeta());
    QFile::remove(rutaMarca(sesion.carpeta()));
}

qint64 GrabadoraNativa::primerIndiceLibre(const QString& carpetaReunion, qint64 pedido, Pista pista) {
    qint64 libre = pedido;
    const QStringList nombres = QDir(carpetaReunion).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& nombre : nombres) {
        const auto leido = NombreTrozo::leer(nombre);
        if (leido && leido->pista == pista) libre = std::max(libre, leido->indice + 1);
    }
    return libre;
}

// ---- What the recording's threads report -----------------------------------------------------

void GrabadoraNativa::avisoDeFuente(Pista pista, const AvisoFuente& aviso, const QUuid& reunion) {
    if (reunionEnCurso() != reunion) return;
    QSet<Pista> caidas = pistasCaidas_;
    if (std::holds_alternative<aviso_fuente::Caida>(aviso)) caidas.insert(pista);
    if (std::holds_alternative<aviso_fuente::Vuelta>(aviso)) caidas.remove(pista);
    ponerPistasCaidas(std::move(caidas));
    if (pista == Pista::mic && !std::holds_alternative<aviso_fuente::Caida>(aviso))
        ponerCambiosDeMicro(cambiosDeMicro_ + 1);
}

void GrabadoraNativa::publicar(const NivelesPistas& niveles, const QUuid& reunion) {
    if (reunionEnCurso() == reunion) ponerNiveles(niveles);
}

void GrabadoraNativa::fallaGrabando(const FalloCaptura& fallo, const QUuid& reunion) {
    if (reunionEnCurso() != reunion) return;
    const auto sesion = std::exchange(sesion_, nullptr);
    // The chunks already handed on stay on disk; the rest of the writer's work is discarded.
    enSegundoPlano([sesion] { sesion->cerrar(); });
    terminar(*sesion);
    ponerNiveles(NivelesPistas::silencio());
    ponerPistasCaidas({});
    ponerEstado(EstadoGrabadora::Fallo{fallo});
}

// ---- Recording test --------------------------------------------------------------------------

QCoro::Task<ResultadoPrueba> GrabadoraNativa::probar(double segundos) {
    if (arrancando_ || estado_.es<EstadoGrabadora::Preparando>() || estado_.es<EstadoGrabadora::Grabando>())
        co_return ResultadoPrueba{0, 0, kYaGrabando};
    if (probando_) co_return ResultadoPrueba{0, 0, kYaProbando};
    const QPointer<GrabadoraNativa> yo(this);
    probando_ = true;
    QCoro::Task<ResultadoPrueba> medicion = medir(segundos);
    const ResultadoPrueba resultado = co_await std::move(medicion);
    if (!yo) co_return resultado;
    probando_ = false;
    ponerNiveles(NivelesPistas::silencio());
    co_return resultado;
}

QCoro::Task<ResultadoPrueba> GrabadoraNativa::medir(double segundos) {
    const QPointer<GrabadoraNativa> yo(this);
    MedidaPrueba medida;
    QCoro::Task<PermissionStatus> pregunta = aparte<PermissionStatus>(permisoMicro_);
    const PermissionStatus permiso = co_await std::move(pregunta);
    if (permiso == PermissionStatus::denied) {
        medida.permisoMic = MedidaPrueba::PermisoMic::denegado;
        co_return DiagnosticoPrueba::resultado(medida);
    }
    if (!yo) co_return ResultadoPrueba{};

    const auto escritor = std::make_shared<DosPistas>(DosPistas::Probar{}, periodoEscritor);
    const auto sesion = SesionCaptura::crear(QUuid::createUuid(), carpeta_, escritor, programarReintentos_);
    std::optional<FalloCaptura> fallo;
    QCoro::Task<void> montaje = sesion->montar(esperaArranque_, false, {});
    try {
        co_await std::move(montaje);
    } catch (...) {
        fallo = falloDe(std::current_exception());
    }
    if (!yo) {
        enSegundoPlano([sesion] { sesion->cerrar(); });
        co_return ResultadoPrueba{};
    }

    if (fallo) {
        if (const auto* falta = fallo->como<FalloCaptura::SinPermiso>()) {
            // Nothing worth measuring: the teardown goes on without us.
            enSegundoPlano([sesion] { sesion->cerrar(); });
            if (falta->permiso == Permiso::audioSistema) medida.tapSinRespuesta = true;
            else medida.permisoMic = MedidaPrueba::PermisoMic::denegado;
            co_return DiagnosticoPrueba::resultado(medida);
        }
        if (fallo->como<FalloCaptura::SinDispositivo>()) medida.sinDispositivo = true;
        if (const auto* interno = fallo->como<FalloCaptura::Interno>()) medida.interno = interno->texto;
    } else {
        escritor->fijarAlNivel([yo](const NivelesPistas& niveles) {
            alHiloPrincipal(yo, [niveles](GrabadoraNativa& grabadora) { grabadora.ponerNiveles(niveles); });
        });
        escritor->arrancar();
        // The chime is played twice, at the start and halfway, so that both halves hear it.
        const auto campanilla = std::make_shared<Campanilla>();
        const std::function<bool()> sonar = [campanilla] { return campanilla->sonar(); };
        QCoro::Task<bool> primera = aparte<bool>(sonar);
        medida.sonoPrueba = co_await std::move(primera);
        const auto mitad = std::chrono::milliseconds(static_cast<qint64>(std::max(segundos, 1.0) * 500));
        QCoro::Task<void> espera1 = esperar(mitad);
        co_await std::move(espera1);
        if (medida.sonoPrueba) {
            QCoro::Task<bool> segunda = aparte<bool>(sonar);
            co_await std::move(segunda);
        }
        QCoro::Task<void> espera2 = esperar(mitad);
        co_await std::move(espera2);
        QCoro::Task<void> silencio = aparte<void>([campanilla] { campanilla->callar(); });
        co_await std::move(silencio);
    }

    QCoro::Task<DosPistas::Picos> lectura = aparte<DosPistas::Picos>([sesion] {
        sesion->cerrar();
        return sesion->escritor().picos();
    });
    const DosPistas::Picos picos = co_await std::move(lectura);
    medida.mic = sesion->lectura(Pista::mic, picos.mic);
    medida.sistema = sesion->lectura(Pista::sistema, picos.sistema);
    co_return DiagnosticoPrueba::resultado(medida);
}

QCoro::Task<void> GrabadoraNativa::esperar(std::chrono::milliseconds espera) {
    // An interrupted wait is no reason to give up the test.
    QCoro::Task<void> dormir = dormidor_.dormir(espera, Cancelacion{});
    try {
        co_await std::move(dormir);
    } catch (const TareaCancelada&) {
    }
}

// ---- Recovery --------------------------------------------------------------------------------

QList<Trozo> GrabadoraNativa::rescatables() {
    const std::vector<Trozo> trozos = Rescate::pendientes(carpeta_, reunionEnCurso());
    return QList<Trozo>(trozos.begin(), trozos.end());
}

void GrabadoraNativa::marcarSubido(const Trozo& trozo) {
    comoFalloDeAlmacen([&] { Rescate::marcarSubido(trozo); });
}

QList<QUuid> GrabadoraNativa::interrumpidas() {
    QList<QUuid> cortadas;
    const std::optional<QUuid> enCurso = reunionEnCurso();
    for (const ContenidoReunion& contenido : Rescate::reuniones(carpeta_)) {
        if (contenido.interrumpida() && contenido.reunion != enCurso) cortadas.append(contenido.reunion);
    }
    return cortadas;
}

void GrabadoraNativa::salidaVoluntaria() {
    if (const auto reunion = reunionEnCurso()) olvidarCorte(*reunion);
}

void GrabadoraNativa::otrosCallados() {
    // The summary asks the sound server, which may be slow to answer: the line is written apart.
    enSegundoPlano([fecha = reloj_.ahora()] {
        Diagnostico::apuntar(QStringLiteral("otros callados: tap de nuevo. ") + LlamadaEnCurso().resumen(),
                             Diagnostico::fichero(), fecha);
    });
    if (!sesion_) return;
    if (const auto sistema = sesion_->sistema()) sistema->forzarRemonte();
}

void GrabadoraNativa::olvidarCorte(QUuid reunion) { QFile::remove(rutaMarca(carpetaDe(reunion))); }

bool GrabadoraNativa::cortadaHaceMenosDe(double segundos, const QDateTime& ahora) {
    for (const QUuid& reunion : interrumpidas()) {
        const QFileInfoList entradas =
            QDir(carpetaDe(reunion)).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entrada : entradas) {
            const QDateTime fecha = entrada.lastModified();
            if (fecha.isValid() && fecha.msecsTo(ahora) < static_cast<qint64>(segundos * 1000)) return true;
        }
    }
    return false;
}

std::map<QUuid, std::vector<Trozo>> GrabadoraNativa::sinCerrar() { return Rescate::sinCerrar(carpeta_, reunionEnCurso()); }

std::map<QUuid, std::vector<Trozo>> GrabadoraNativa::cerradasSinActa() {
    return Rescate::cerradasSinActa(carpeta_, reunionEnCurso());
}

void GrabadoraNativa::marcarCerrada(const QUuid& reunion) {
    comoFalloDeAlmacen([&] { Rescate::marcarCerrada(reunion, carpeta_); });
}

void GrabadoraNativa::marcarLista(const QUuid& reunion) {
    comoFalloDeAlmacen([&] { Rescate::marcarLista(reunion, carpeta_); });
}

void GrabadoraNativa::borrar(const std::vector<Trozo>& trozos) {
    comoFalloDeAlmacen([&] { Rescate::borrar(trozos, carpeta_); });
}

void GrabadoraNativa::borrarReunion(const QUuid& reunion) {
    if (reunionEnCurso() == reunion) {
        throw FalloCaptura(FalloCaptura::Interno{QStringLiteral("la reunión se está grabando")});
    }
    comoFalloDeAlmacen([&] { Rescate::borrarReunion(reunion, carpeta_); });
}

// ---- Observable state ------------------------------------------------------------------------

void GrabadoraNativa::ponerEstado(EstadoGrabadora estado) {
    if (estado == estado_) return;
    estado_ = std::move(estado);
    Q_EMIT estadoCambiado();
}

void GrabadoraNativa::ponerNiveles(NivelesPistas niveles) {
    if (niveles == niveles_) return;
    niveles_ = niveles;
    Q_EMIT nivelesCambiados();
}

void GrabadoraNativa::ponerPistasCaidas(QSet<Pista> pistas) {
    if (pistas == pistasCaidas_) return;
    pistasCaidas_ = std::move(pistas);
    Q_EMIT pistasCaidasCambiadas();
}

void GrabadoraNativa::ponerCambiosDeMicro(qint64 cambios) {
    if (cambios == cambiosDeMicro_) return;
    cambiosDeMicro_ = cambios;
    Q_EMIT cambiosDeMicroCambiado();
}

}  // namespace corro
