// The onboarding's steps, permissions and finish.
#include "CorroUI/Arranque/ModeloArranque.h"

#include "Plataforma/Preferencias/Preferencias.h"

namespace corro {

ModeloArranque::ModeloArranque(Dependencias dependencias, std::shared_ptr<plataforma::Preferencias> defaults,
                               bool repitiendo, std::shared_ptr<Dormidor> dormidor, std::shared_ptr<Reloj> reloj,
                               QObject* parent)
    : QObject(parent),
      dependencias_(std::move(dependencias)),
      defaults_(std::move(defaults)),
      repitiendo_(repitiendo),
      dormidor_(std::move(dormidor)),
      reloj_(std::move(reloj)) {
    dondeVive_ = leerDondeVive(*defaults_);
    if (const auto& cuenta = dependencias_.cuenta) {
        connect(cuenta.get(), &Cuenta::estadoCambiado, this, &ModeloArranque::cuentaChanged);
    }
    if (const auto& conexiones = dependencias_.conexiones) {
        connect(conexiones.get(), &ConexionesIA::estadosCambiados, this, &ModeloArranque::conexionesChanged);
    }
    if (const auto& permisos = dependencias_.permisos) {
        connect(permisos.get(), &Permisos::estadosCambiados, this, &ModeloArranque::refrescarPermisos);
    }
    refrescarPermisos();
}

ModeloArranque::~ModeloArranque() = default;

bool ModeloArranque::hayQueEnsenar(const plataforma::Preferencias& defaults) {
    return defaults.valor(QLatin1String(terminadoKey)).isUndefined();
}

void ModeloArranque::setPaso(PasoArranque paso) {
    if (paso == paso_) return;
    paso_ = paso;
    seguirRefresco();
    Q_EMIT pasoChanged();
}

void ModeloArranque::ir(PasoArranque paso) {
    setPaso(paso);
    if (permisoDe(paso) || paso == PasoArranque::prueba) refrescarPermisos();
}

void ModeloArranque::siguiente() {
    if (esUltimoPaso()) {
        terminar();
        return;
    }
    ir(PasoArranque(int(paso_) + 1));
}

void ModeloArranque::atras() {
    if (esPrimerPaso()) return;
    ir(PasoArranque(int(paso_) - 1));
}

void ModeloArranque::terminar() {
    defaults_->poner(QLatin1String(terminadoKey), reloj_->ahora().toString(Qt::ISODate));
    if (alElegirDondeVive) alElegirDondeVive(dondeVive_);
    if (alTerminar) alTerminar();
}

void ModeloArranque::cancelar() {
    if (!repitiendo_) return;
    if (alTerminar) alTerminar();
}

void ModeloArranque::refrescarPermisos() {
    const auto& permisos = dependencias_.permisos;
    if (!permisos) return;
    QMap<Permiso, EstadoPermiso> leidos;
    for (Permiso p : todos<Permiso>()) leidos.insert(p, permisos->estado(p));
    if (leidos == estadosPermisos_) return;
    estadosPermisos_ = std::move(leidos);
    Q_EMIT permisosChanged();
}

EstadoPermiso ModeloArranque::estado(Permiso permiso) const {
    if (const auto it = estadosPermisos_.constFind(permiso); it != estadosPermisos_.cend()) return *it;
    return dependencias_.permisos ? dependencias_.permisos->estado(permiso) : EstadoPermiso::sePideAlUsar;
}

bool ModeloArranque::permisoResuelto(Permiso permiso) const {
    const EstadoPermiso e = estado(permiso);
    return e == EstadoPermiso::concedido || (permiso == Permiso::audioSistema && e == EstadoPermiso::sePideAlUsar);
}

bool ModeloArranque::vaAAjustes(Permiso permiso) const {
    if (estado(permiso) != EstadoPermiso::falta) return false;
    return permiso != Permiso::pantalla || pedidos_.contains(Permiso::pantalla);
}

bool ModeloArranque::abreAjustes(Permiso permiso) const {
    return dependencias_.permisos && dependencias_.permisos->abreAjustes(permiso);
}

void ModeloArranque::pedir(Permiso permiso) {
    if (!pedidos_.contains(permiso)) {
        pedidos_.insert(permiso);
        Q_EMIT permisosChanged();
    }
    if (dependencias_.permisos) dependencias_.permisos->pedir(permiso);
    refrescarPermisos();
}

void ModeloArranque::mirarPermisos(bool enPantalla) {
    enPantalla_ = enPantalla;
    seguirRefresco();
}

void ModeloArranque::seguirRefresco() {
    // Each reading may ask the system's services: only a permission step on screen needs them.
    if (!enPantalla_ || !permisoDe(paso_)) {
        refresco_.cancelar();
        return;
    }
    if (refresco_.activa()) return;
    QPointer<ModeloArranque> yo(this);
    refresco_.iniciar([yo, dormidor = dormidor_](Cancelacion c) { return refrescarCadaSegundo(yo, dormidor, c); });
}

QCoro::Task<void> ModeloArranque::refrescarCadaSegundo(QPointer<ModeloArranque> yo, std::shared_ptr<Dormidor> dormidor,
                                                       Cancelacion cancelacion) {
    while (yo && !cancelacion.cancelada()) {
        yo->refrescarPermisos();
        co_await dormidor->dormir(intervaloPermisos, cancelacion);
    }
}

QList<IAConectable> ModeloArranque::iasQueYaVen() const {
    QList<IAConectable> ven;
    if (!dependencias_.conexiones) return ven;
    for (IAConectable ia : todos<IAConectable>()) {
        if (dependencias_.conexiones->estado(ia) == EstadoConexionIA::yaVeReuniones) ven << ia;
    }
    return ven;
}

void ModeloArranque::setDondeVive(DondeVive donde) {
    if (donde == dondeVive_) return;
    dondeVive_ = donde;
    Q_EMIT dondeViveChanged();
}

}  // namespace corro
