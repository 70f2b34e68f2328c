#include "CorroCapture/permisos/SistemaPermisos.h"

#include "CorroCore/asincronia/Aparte.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "Plataforma/Pantalla/Pantalla.h"
#include "Plataforma/Permisos/ServicioAvisos.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>

namespace corro {

namespace {

using namespace std::chrono_literals;

// A system-audio state read less than this long ago is answered again without asking.
constexpr qint64 kRecuerdoAudioMs = 2000;
// How long the screen request waits before looking again.
constexpr auto kEsperaPantalla = 1200ms;

EstadoPermiso comoEstado(PermissionStatus estado) {
    switch (estado) {
    case PermissionStatus::granted: return EstadoPermiso::concedido;
    case PermissionStatus::denied: return EstadoPermiso::falta;
    case PermissionStatus::unknown: break;
    }
    return EstadoPermiso::sePideAlUsar;
}

}  // namespace

SistemaPermisos::SistemaPermisos(bool enSandbox, const plataforma::Pantalla& pantalla, const Reloj& reloj, Dormidor& dormidor,
                                 AbrirAjustes abrir, QObject* parent)
    : Permisos(parent), usaTCC_(!enSandbox), pantalla_(pantalla), reloj_(reloj), dormidor_(dormidor), abrir_(std::move(abrir)) {
    lanzar(QStringLiteral("leer el servicio de avisos"), refrescarNotificaciones());
    leerAudioSiHaceFalta();
}

EstadoPermiso SistemaPermisos::estado(Permiso permiso) const {
    switch (permiso) {
    case Permiso::microfono:
    case Permiso::audioSistema:
        // Reading is what keeps the answer fresh; the reading itself changes nothing a caller
        // sees until it ends, and then through estadosCambiados().
        const_cast<SistemaPermisos*>(this)->leerAudioSiHaceFalta();
        if (permiso == Permiso::microfono) return audio_.microfono;
        return usaTCC_ ? audio_.sistema : EstadoPermiso::sePideAlUsar;
    case Permiso::pantalla: return pantalla_.accesoConcedido() ? EstadoPermiso::concedido : EstadoPermiso::falta;
    case Permiso::notificaciones: return notificaciones_;
    }
    return EstadoPermiso::sePideAlUsar;
}

void SistemaPermisos::leerAudioSiHaceFalta() {
    if (leyendoAudio_) return;
    const QDateTime ahora = reloj_.ahora();
    if (audioLeidoEn_ && audioLeidoEn_->msecsTo(ahora) < kRecuerdoAudioMs) return;
    audioLeidoEn_ = ahora;
    lanzar(QStringLiteral("leer el servidor de sonido"), refrescarAudio());
}

QCoro::Task<SistemaPermisos::LecturaAudio> SistemaPermisos::leerAudio(std::shared_ptr<plataforma::ConsultaPulso> consulta,
                                                                      bool conSistema) {
    return aparte<LecturaAudio>([consulta = std::move(consulta), conSistema] {
        LecturaAudio leida;
        leida.microfono = comoEstado(AudioCapturePermission::observar(*consulta, plataforma::OrigenCaptura::microfono));
        if (conSistema) leida.sistema = comoEstado(AudioCapturePermission::observar(*consulta, plataforma::OrigenCaptura::sistema));
        return leida;
    });
}

QCoro::Task<void> SistemaPermisos::refrescarAudio() {
    QPointer<SistemaPermisos> yo(this);
    leyendoAudio_ = true;
    // The task is a named local: g++ 12 destroys the temporaries of an awaited call twice.
    QCoro::Task<LecturaAudio> lectura = leerAudio(consulta_, usaTCC_);
    const LecturaAudio leida = co_await std::move(lectura);
    if (!yo) co_return;
    leyendoAudio_ = false;
    ponerAudio(leida);
}

void SistemaPermisos::ponerAudio(const LecturaAudio& leida) {
    if (leida == audio_) return;
    audio_ = leida;
    Q_EMIT estadosCambiados();
}

void SistemaPermisos::pedir(Permiso permiso) {
    const bool yaPedido = pedidos_.contains(permiso);
    pedidos_.insert(permiso);
    switch (permiso) {
    case Permiso::microfono:
        // No prompt exists: only a refusal has somewhere to be changed.
        if (estado(Permiso::microfono) == EstadoPermiso::falta) abrir_(Permiso::microfono);
        Q_EMIT estadosCambiados();
        return;
    case Permiso::audioSistema:
        if (!usaTCC_) {
            if (yaPedido) abrir_(Permiso::audioSistema);
            Q_EMIT estadosCambiados();
        } else {
            lanzar(QStringLiteral("pedir el audio del sistema"), pedirAudioSistema());
        }
        return;
    case Permiso::pantalla: lanzar(QStringLiteral("pedir la pantalla"), pedirPantalla()); return;
    case Permiso::notificaciones:
        if (notificaciones_ == EstadoPermiso::falta) {
            abrir_(Permiso::notificaciones);
        } else {
            lanzar(QStringLiteral("pedir los avisos"), refrescarNotificaciones());
        }
        return;
    }
}

QCoro::Task<void> SistemaPermisos::pedirAudioSistema() {
    // A request reads afresh: the user may have just changed something.
    QPointer<SistemaPermisos> yo(this);
    const LecturaAudio leida = co_await leerAudio(consulta_, true);
    if (!yo) co_return;
    audioLeidoEn_ = reloj_.ahora();
    if (leida.sistema == EstadoPermiso::falta) abrir_(Permiso::audioSistema);
    audio_ = leida;
    Q_EMIT estadosCambiados();
}

QCoro::Task<void> SistemaPermisos::pedirPantalla() {
    QPointer<SistemaPermisos> yo(this);
    co_await dormidor_.dormir(kEsperaPantalla, Cancelacion{});
    if (!yo) co_return;
    if (!pantalla_.accesoConcedido()) abrir_(Permiso::pantalla);
    Q_EMIT estadosCambiados();
}

QCoro::Task<void> SistemaPermisos::refrescarNotificaciones() {
    QPointer<SistemaPermisos> yo(this);
    const bool presente = co_await plataforma::ServicioAvisos::presente();
    if (!yo) co_return;
    cambiarNotificaciones(presente ? EstadoPermiso::concedido : EstadoPermiso::falta);
}

void SistemaPermisos::cambiarNotificaciones(EstadoPermiso estado) {
    if (notificaciones_ == estado) return;
    notificaciones_ = estado;
    Q_EMIT estadosCambiados();
}

QList<QStringList> SistemaPermisos::ajustes(Permiso permiso) {
    switch (permiso) {
    case Permiso::microfono:
    case Permiso::audioSistema:
        return {{QStringLiteral("pavucontrol")},
                {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
                {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")}};
    case Permiso::notificaciones:
        return {{QStringLiteral("gnome-control-center"), QStringLiteral("notifications")},
                {QStringLiteral("systemsettings"), QStringLiteral("kcm_notifications")}};
    case Permiso::pantalla: break;
    }
    return {};
}

namespace {

// The first settings program for the permission installed here, with its arguments.
std::optional<QStringList> ajusteInstalado(Permiso permiso) {
    for (QStringList orden : SistemaPermisos::ajustes(permiso)) {
        const QString programa = QStandardPaths::findExecutable(orden.first());
        if (programa.isEmpty()) continue;
        orden.first() = programa;
        return orden;
    }
    return std::nullopt;
}

}  // namespace

bool SistemaPermisos::abreAjustes(Permiso permiso) const { return ajusteInstalado(permiso).has_value(); }

void SistemaPermisos::mostrarAjustes(Permiso permiso) { abrir_(permiso); }

void SistemaPermisos::abrirAjustes(Permiso permiso) {
    if (std::optional<QStringList> orden = ajusteInstalado(permiso)) {
        const QString programa = orden->takeFirst();
        QProcess::startDetached(programa, *orden);
    }
}

}  // namespace corro
