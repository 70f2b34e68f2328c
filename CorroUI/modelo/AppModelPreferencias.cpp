// Where the application lives, signing out, the onboarding, the notification actions and the orb.
#include "CorroUI/modelo/AppModel.h"

#include "CorroCore/asincronia/Lanzador.h"
#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/notas/CarpetaMarkdown.h"
#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

void AppModel::prepararGanchos() {
    controlApariencia_ = std::make_unique<ControlApariencia>(defaults_, reloj_);
    connect(controlApariencia_.get(), &ControlApariencia::aparienciaChanged, this, &AppModel::aparienciaChanged);
    dondeVive_ = leerDondeVive(*defaults_);
    prepararAjustes();

    connect(this, &AppModel::conCapturasChanged, this, &AppModel::capturasHechasChanged);
    connect(this, &AppModel::capturasAManoChanged, this, &AppModel::capturasHechasChanged);
    if (const auto& capturas = dependencias_.capturas) {
        connect(capturas.get(), &CapturasPantalla::hechasCambiadas, this, &AppModel::capturasHechasChanged);
    }

    if (ModeloArranque::hayQueEnsenar(*defaults_)) setArranque(crearArranque(false));
}

void AppModel::elegir(DondeVive donde) {
    if (donde != dondeVive_) {
        dondeVive_ = donde;
        Q_EMIT dondeViveChanged();
    }
    defaults_->poner(QLatin1String(claveDondeVive), corro::texto(donde));
    if (panel_) panel_->setConOrbe(donde == DondeVive::barraYFlotante);
}

void AppModel::olvidarCuenta() {
    setReuniones({});
    actas_.clear();
    accionesGuardadas_.clear();
    Q_EMIT actasChanged();
    defaults_->quitar(QLatin1String(claveReuniones));
}

void AppModel::cerrarSesion() {
    if (dependencias_.cuenta) dependencias_.cuenta->salir();
    olvidarCuenta();
}

void AppModel::restartOnboarding() {
    // The onboarding covers the recording screen and may sign out: not while a meeting is under way.
    if (enCurso_ || grabando()) return;
    setArranque(crearArranque(true));
    if (panel_) panel_->expand();
}

void AppModel::setArranque(ModeloArranque* arranque) {
    // Never deleted at once: the old onboarding may be the one calling in.
    if (arranque_ && arranque_ != arranque) arranque_->deleteLater();
    arranque_ = arranque;
    configurando = arranque != nullptr;
    Q_EMIT arranqueChanged();
    Q_EMIT derivadoChanged();
}

ModeloArranque* AppModel::crearArranque(bool repitiendo) {
    auto* arranque = new ModeloArranque(dependencias_, defaults_, repitiendo, dormidor_, reloj_, this);
    QPointer<AppModel> yo(this);
    arranque->alTerminar = [yo] {
        if (yo) yo->setArranque(nullptr);
    };
    arranque->alElegirDondeVive = [yo](DondeVive donde) {
        if (yo) yo->elegir(donde);
    };
    arranque->alSalirDeLaCuenta = [yo] {
        if (yo) yo->olvidarCuenta();
    };
    arranque->hayReunionEnCurso = [yo] { return yo && (yo->enCurso() || yo->grabando()); };
    arranque->carpetaMarkdown = &carpetaMarkdown();
    arranque->conectaIA = &conectaIA();
    return arranque;
}

CarpetaMarkdown& AppModel::carpetaMarkdown() {
    if (!carpetaMarkdown_) carpetaMarkdown_ = new CarpetaMarkdown(defaults_, this);
    return *carpetaMarkdown_;
}

void AppModel::conectarNotificador() {
    if (!notificador_) return;
    QPointer<AppModel> yo(this);
    notificador_->alPulsar = [yo](std::optional<QUuid> id) {
        if (!yo) return;
        if (id) {
            lanzar(QStringLiteral("abrir el acta de un aviso"), yo->abrirActa(*id));
        } else {
            yo->expand();
        }
    };
    notificador_->alTerminar = [yo](std::optional<QUuid> id) {
        if (yo) lanzar(QStringLiteral("terminar desde un aviso"), yo->terminarDesdeAviso(id));
    };
}

QCoro::Task<void> AppModel::terminarDesdeAviso(std::optional<QUuid> id) {
    if (!grabando() || !id || !esEnCurso(*id)) co_return;
    co_await terminar();
}

void AppModel::expand() {
    if (panel_) panel_->expand();
}

void AppModel::collapse() {
    if (panel_) panel_->collapse();
}

void AppModel::dragChanged() {
    if (panel_) panel_->dragChanged();
}

void AppModel::dragEnded() {
    if (panel_) panel_->dragEnded();
}

}  // namespace corro
