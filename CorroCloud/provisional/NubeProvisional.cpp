#include "CorroCloud/provisional/NubeProvisional.h"

#include "CorroCloud/ErrorNube.h"

#include <QFileInfo>

#include <cmath>

namespace corro {

namespace {

// "3 minutos" / "3 minutes"; a length of at most one minute, or one that is not a number,
// reads as one minute.
QString textoDuracion(double segundos, bool enEspanol) {
    const double minutos = std::round(segundos / 60.0);
    if (std::isfinite(minutos) && minutos > 1) {
        const QString n = QString::number(minutos, 'f', 0);
        return enEspanol ? n + QStringLiteral(" minutos") : n + QStringLiteral(" minutes");
    }
    return enEspanol ? QStringLiteral("1 minuto") : QStringLiteral("1 minute");
}

}  // namespace

QCoro::Task<void> NubeProvisional::crearReunion(Reunion reunion, Cancelacion) {
    std::lock_guard bloqueo(cerrojo_);
    reuniones_.insert_or_assign(reunion.id(), std::move(reunion));
    co_return;
}

QCoro::Task<void> NubeProvisional::subir(Trozo trozo) {
    const QString ruta = trozo.archivo.toLocalFile();
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) throw ErrorNube(ErrorNube::SinHacer{});
    std::lock_guard bloqueo(cerrojo_);
    ++subidos_[trozo.reunion];
    co_return;
}

QCoro::Task<void> NubeProvisional::cerrarReunion(QUuid reunion, double segundos) {
    std::lock_guard bloqueo(cerrojo_);
    segundos_[reunion] = segundos;
    preguntas_[reunion] = 0;
    co_return;
}

QCoro::Task<ProgresoProcesado> NubeProvisional::progreso(QUuid reunion, Cancelacion) { co_return avanzar(reunion); }

QCoro::Task<ActaLista> NubeProvisional::acta(QUuid reunion, Cancelacion) { co_return actaDe(reunion); }

QCoro::Task<void> NubeProvisional::guardarActa(ActaLista acta) {
    std::lock_guard bloqueo(cerrojo_);
    actas_.insert_or_assign(acta.id, std::move(acta));
    co_return;
}

QCoro::Task<void> NubeProvisional::borrarReunion(QUuid reunion) {
    std::lock_guard bloqueo(cerrojo_);
    reuniones_.erase(reunion);
    segundos_.erase(reunion);
    subidos_.erase(reunion);
    preguntas_.erase(reunion);
    actas_.erase(reunion);
    co_return;
}

ProgresoProcesado NubeProvisional::avanzar(QUuid reunion) {
    std::lock_guard bloqueo(cerrojo_);
    const auto it = preguntas_.find(reunion);
    if (it == preguntas_.end()) throw ErrorNube(ErrorNube::SinHacer{});
    constexpr auto pasos = todos<PasoProcesado>();
    const int n = std::min(it->second + 1, int(pasos.size()));
    it->second = n;
    ProgresoProcesado progreso;
    for (int i = 0; i < n; ++i) progreso.hechos.insert(pasos[i]);
    if (n < int(pasos.size())) progreso.enCurso = pasos[n];
    return progreso;
}

ActaLista NubeProvisional::actaDe(QUuid reunion) {
    std::lock_guard bloqueo(cerrojo_);
    if (const auto guardada = actas_.find(reunion); guardada != actas_.end()) return guardada->second;
    const auto segundos = segundos_.find(reunion);
    if (segundos == segundos_.end()) throw ErrorNube(ErrorNube::SinHacer{});
    const auto creada = reuniones_.find(reunion);
    const bool conReunion = creada != reuniones_.end();
    const auto subidos = subidos_.find(reunion);
    ActaLista acta = actaDeEjemplo(reunion, conReunion ? creada->second.titulo : QString(),
                                   conReunion ? creada->second.inicio : QDateTime::currentDateTimeUtc(),
                                   segundos->second, subidos == subidos_.end() ? 0 : subidos->second);
    actas_.insert_or_assign(reunion, acta);
    return acta;
}

ActaLista NubeProvisional::actaDeEjemplo(QUuid id, const QString& titulo, const QDateTime& fecha, double segundos,
                                         qint64 trozos, bool enEspanol) {
    const auto elegir = [enEspanol](const QString& es, const QString& en) { return enEspanol ? es : en; };
    const QString duracion = textoDuracion(segundos, enEspanol);
    const QString cuantos = QString::number(trozos);

    ActaLista acta;
    acta.id = id;
    acta.titulo = titulo;
    acta.fecha = fecha;
    acta.resumen = elegir(
        QStringLiteral("Acta de ejemplo: el servidor que saca el acta todavía no está hecho. Se han grabado ") + duracion +
            QStringLiteral(" en ") + cuantos + QStringLiteral(" trozos de audio, guardados en este ordenador."),
        QStringLiteral("Sample notes: the server that writes the notes isn't built yet. ") + duracion +
            QStringLiteral(" were recorded in ") + cuantos + QStringLiteral(" audio chunks, saved on this computer."));
    acta.decisiones = {elegir(QStringLiteral("Probar Tertulio con una reunión de verdad."),
                              QStringLiteral("Try Tertulio with a real meeting."))};
    acta.acciones = {AccionActa{elegir(QStringLiteral("Escuchar los trozos y comprobar que se oyen las dos partes"),
                                       QStringLiteral("Listen to the chunks and check both sides can be heard")),
                                std::nullopt, false}};
    acta.preguntas = {elegir(QStringLiteral("¿Se te oye a ti y a los demás?"),
                             QStringLiteral("Can you and the others be heard?"))};

    QStringList decisiones;
    for (const QString& d : acta.decisiones) decisiones << QStringLiteral("- ") + d;
    QStringList acciones;
    for (const AccionActa& a : acta.acciones) acciones << QStringLiteral("- [ ] ") + a.texto;
    acta.markdown = QStringLiteral("# ") + titulo + QStringLiteral("\n\n") + acta.resumen + QStringLiteral("\n\n## ") +
                    elegir(QStringLiteral("Decisiones"), QStringLiteral("Decisions")) + QStringLiteral("\n\n") +
                    decisiones.join(u'\n') + QStringLiteral("\n\n## ") +
                    elegir(QStringLiteral("Acciones"), QStringLiteral("Actions")) + QStringLiteral("\n\n") +
                    acciones.join(u'\n');
    return acta;
}

}  // namespace corro
