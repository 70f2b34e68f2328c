#include "CorroUI/ajustes/FilasConectaIA.h"

#include "CorroUI/ajustes/ConectaIAModelo.h"
#include "CorroUI/textos/Textos.h"

namespace corro {

FilasConectaIA::FilasConectaIA(ConectaIAModelo& modelo) : QAbstractListModel(&modelo), modelo_(modelo) {
    for (const auto senal : {&ConectaIAModelo::abiertaChanged, &ConectaIAModelo::avisosChanged,
                             &ConectaIAModelo::cursorConfiguradoChanged, &ConectaIAModelo::estadosChanged}) {
        connect(&modelo_, senal, this, &FilasConectaIA::todoCambiado);
    }
}

int FilasConectaIA::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(todos<FilaIA>().size());
}

void FilasConectaIA::todoCambiado() { Q_EMIT dataChanged(index(0), index(rowCount() - 1)); }

QVariant FilasConectaIA::data(const QModelIndex& indice, int rol) const {
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const FilaIA fila = todos<FilaIA>().at(size_t(indice.row()));
    const EstadoConexionIA estado = modelo_.estado(fila);
    const bool claude = conexion(fila) == IAConectable::claude;
    const ComoSeConecta::Tipo como = modelo_.como(fila).tipo;
    const std::optional<AvisoIA> aviso = modelo_.aviso(fila);
    switch (Rol(rol)) {
    case nombre: return corro::nombre(fila);
    case detalle: return corro::detalle(fila);
    case simbolo: return corro::simbolo(fila);
    case abierta: return modelo_.abierta() == fila;
    case textoEstado:
        switch (estado) {
        case EstadoConexionIA::sinConectar: return corro::detalle(fila);
        case EstadoConexionIA::conectadaSinUso: return loc("Conectada, falta que la use");
        case EstadoConexionIA::yaVeReuniones: return loc("Ya ve tus reuniones");
        }
        return {};
    case simboloEstado:
        switch (estado) {
        case EstadoConexionIA::sinConectar: return QString();
        case EstadoConexionIA::conectadaSinUso: return QStringLiteral("reloj");
        case EstadoConexionIA::yaVeReuniones: return QStringLiteral("check");
        }
        return {};
    case colorEstado:
        switch (estado) {
        case EstadoConexionIA::sinConectar: return QStringLiteral("secondaryText");
        case EstadoConexionIA::conectadaSinUso: return QStringLiteral("caution");
        case EstadoConexionIA::yaVeReuniones: return QStringLiteral("positive");
        }
        return {};
    case conectada: return estado != EstadoConexionIA::sinConectar;
    case pasos: return corro::pasos(fila);
    case conCampo: return como != ComoSeConecta::Tipo::escribirFichero;
    case textoACopiar: return modelo_.textoACopiar(fila);
    case etiquetaCampo: return fila == FilaIA::claudeCode ? loc("Comando") : loc("Dirección");
    case textoBoton: return modelo_.textoBoton(fila);
    case conCopiar: return como == ComoSeConecta::Tipo::copiarYAbrir;
    case compartida: return claude && estado != EstadoConexionIA::sinConectar;
    case textoAviso: return aviso ? texto(*aviso) : QString();
    case simboloAviso: return aviso ? corro::simbolo(*aviso) : QString();
    case avisoFallo: return aviso && esFallo(*aviso);
    case desconectando: return modelo_.desconectando(fila);
    }
    return {};
}

QHash<int, QByteArray> FilasConectaIA::roleNames() const {
    return {{nombre, "nombre"},
            {detalle, "detalle"},
            {simbolo, "simbolo"},
            {abierta, "abierta"},
            {textoEstado, "textoEstado"},
            {simboloEstado, "simboloEstado"},
            {colorEstado, "colorEstado"},
            {conectada, "conectada"},
            {pasos, "pasos"},
            {conCampo, "conCampo"},
            {textoACopiar, "textoACopiar"},
            {etiquetaCampo, "etiquetaCampo"},
            {textoBoton, "textoBoton"},
            {conCopiar, "conCopiar"},
            {compartida, "compartida"},
            {textoAviso, "textoAviso"},
            {simboloAviso, "simboloAviso"},
            {avisoFallo, "avisoFallo"},
            {desconectando, "desconectando"}};
}

}  // namespace corro
