#include "CorroUI/pantallas/RecientesModelo.h"

#include "CorroUI/pantallas/FilaReunion.h"

namespace corro {

RecientesModelo::RecientesModelo(QObject* parent) : QAbstractListModel(parent) {}

void RecientesModelo::setApp(AppModel* app) {
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    app_ = app;
    if (app_) {
        for (auto senal : {&AppModel::reunionesChanged, &AppModel::actasChanged, &AppModel::cerebroChanged}) {
            conexiones_ << connect(app_, senal, this, &RecientesModelo::rehacer);
        }
    }
    rehacer();
}

void RecientesModelo::rehacer() {
    beginResetModel();
    reuniones_ = app_ ? app_->recientes() : QList<Reunion>{};
    endResetModel();
}

int RecientesModelo::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(reuniones_.size()); }

QList<QUuid> RecientesModelo::ids() const {
    QList<QUuid> lista;
    for (const Reunion& r : reuniones_) lista << r.id();
    return lista;
}

QVariant RecientesModelo::data(const QModelIndex& indice, int rol) const {
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid) || !app_) return {};
    const Reunion& r = reuniones_.at(indice.row());
    std::optional<EstadoCerebro> cerebro;
    if (const auto it = app_->cerebro().find(r.id()); it != app_->cerebro().end()) cerebro = it->second;
    const FilaReunion::Marca m = FilaReunion::marca(cerebro);
    switch (rol) {
    case Rol::id:
        return r.id().toString(QUuid::WithoutBraces);
    case Rol::titulo:
        return r.titulo;
    case Rol::detalle:
        return FilaReunion::detalle(r, app_->acciones(r.id()));
    case Rol::inicio:
        return r.inicio;
    case Rol::marca:
        return int(m);
    case Rol::textoMarca:
        return FilaReunion::textoMarca(m);
    case Rol::valorAccesible:
        return FilaReunion::valorAccesible(m);
    case Rol::pistaAccesible:
        return FilaReunion::pistaAccesible(m);
    default:
        return {};
    }
}

QHash<int, QByteArray> RecientesModelo::roleNames() const {
    return {{Rol::id, "idReunion"},
            {Rol::titulo, "titulo"},
            {Rol::detalle, "detalle"},
            {Rol::inicio, "inicio"},
            {Rol::marca, "marca"},
            {Rol::textoMarca, "textoMarca"},
            {Rol::valorAccesible, "valorAccesible"},
            {Rol::pistaAccesible, "pistaAccesible"}};
}

}  // namespace corro
