#include "CorroUI/puerta/PuertaVersion.h"

#include "CorroCore/SitioServicio.h"
#include "CorroCore/asincronia/Lanzador.h"
#include "CorroCore/version/VersionMinima.h"
#include "Plataforma/Escritorio/Despertador.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

namespace corro {

PuertaVersion::PuertaVersion(Variante variante, QString instalada, Consultar consultar, std::function<bool()> ocupado,
                             std::function<bool(const PoliticaVersion&)> forzarActualizador,
                             std::shared_ptr<plataforma::Preferencias> defaults, std::shared_ptr<Dormidor> dormidor,
                             QObject* parent)
    : QObject(parent),
      variante_(variante),
      instalada_(std::move(instalada)),
      consultar_(std::move(consultar)),
      ocupado_(std::move(ocupado)),
      forzarActualizador_(std::move(forzarActualizador)),
      defaults_(std::move(defaults)),
      dormidor_(std::move(dormidor)) {}

PuertaVersion::~PuertaVersion() { temporizadores_.cancelar(); }

QString PuertaVersion::versionInstalada() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

QUrl PuertaVersion::destino(Variante variante, const PoliticaVersion& politica) {
    // The web edition, the only one, downloads from the service's site; the policy's store
    // address serves another edition.
    Q_UNUSED(variante);
    Q_UNUSED(politica);
    return sitioServicio();
}

void PuertaVersion::arrancar(const plataforma::Despertador* despertador) {
    lanzarComprobacion();
    const QPointer<PuertaVersion> yo(this);
    lanzar(QStringLiteral("consultar la política de versiones cada 4 horas"),
           cadaIntervalo(yo, dormidor_, intervalo, [](PuertaVersion& p) { p.lanzarComprobacion(); }, temporizadores_));
    lanzar(QStringLiteral("revisar la puerta de versiones"),
           cadaIntervalo(yo, dormidor_, intervaloRevision, [](PuertaVersion& p) { p.revisar(); }, temporizadores_));
    if (despertador) connect(despertador, &plataforma::Despertador::despertado, this, &PuertaVersion::lanzarComprobacion);
}

QCoro::Task<void> PuertaVersion::cadaIntervalo(QPointer<PuertaVersion> yo, std::shared_ptr<Dormidor> dormidor,
                                               std::chrono::milliseconds espera,
                                               std::function<void(PuertaVersion&)> paso, Cancelacion cancelacion) {
    for (;;) {
        co_await dormidor->dormir(espera, cancelacion);
        if (!yo) co_return;
        paso(*yo);
    }
}

void PuertaVersion::lanzarComprobacion() { lanzar(QStringLiteral("consultar la política de versiones"), comprobar()); }

QCoro::Task<void> PuertaVersion::comprobar() {
    const QPointer<PuertaVersion> yo(this);
    const quint64 numero = ++consultas_;
    std::optional<PoliticaVersion> fresca;
    try {
        fresca = co_await consultar_();
    } catch (...) {
        // Any failure falls back to the last policy fetched; the error itself is of no use here.
    }
    // An answer overtaken by a later fetch would undo what that one says.
    if (!yo || numero != consultas_) co_return;
    if (fresca) {
        defaults_->poner(clavePolitica, QJsonDocument::fromJson(fresca->aJson()).object());
        aplicar(fresca);
    } else {
        aplicar(recordada());
    }
}

std::optional<PoliticaVersion> PuertaVersion::recordada() const {
    const std::optional<QJsonObject> guardada = defaults_->objeto(clavePolitica);
    if (!guardada) return std::nullopt;
    try {
        return PoliticaVersion::desdeJson(QJsonDocument(*guardada).toJson(QJsonDocument::Compact));
    } catch (...) {
        return std::nullopt;
    }
}

void PuertaVersion::aplicar(const std::optional<PoliticaVersion>& politica) {
    using T = Estado::Tipo;
    if (politica && VersionMinima::estaPorDebajo(instalada_, politica->minima)) {
        if (estado_.tipo == T::tapada || !ocupado_()) {
            tapar(*politica);
        } else {
            setEstado(Estado::esperando(*politica));
        }
        return;
    }
    if (estado_.tipo == T::libre) return;
    setEstado(Estado::libre());
    if (alDestapar) alDestapar();
}

void PuertaVersion::revisar() {
    if (estado_.tipo != Estado::Tipo::esperando || ocupado_()) return;
    tapar(*estado_.politica);
}

void PuertaVersion::tapar(PoliticaVersion politica) {
    setEstado(Estado::tapada(politica));
    if (forzarActualizador_ && forzarActualizador_(politica)) return;
    if (alTapar) alTapar(politica);
}

void PuertaVersion::setEstado(Estado estado) {
    if (estado == estado_) return;
    estado_ = std::move(estado);
    Q_EMIT estadoChanged();
}

}  // namespace corro
