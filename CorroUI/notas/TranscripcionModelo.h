#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace corro {

// The transcript of one meeting, fetched from the server each time it is opened: loading, its
// lines, none kept, or a failed fetch that can be retried.
class TranscripcionModelo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La crea la vista del acta.")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    // One flag per state, for the view.
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoChanged)
    Q_PROPERTY(bool lista READ lista NOTIFY estadoChanged)
    Q_PROPERTY(bool sinGuardar READ sinGuardar NOTIFY estadoChanged)
    Q_PROPERTY(bool fallo READ fallo NOTIFY estadoChanged)
    Q_PROPERTY(QStringList lineas READ lineas NOTIFY estadoChanged)
    Q_PROPERTY(bool copiada READ copiada NOTIFY copiadaChanged)

public:
    // The whole transcript text; none when the server keeps none. Throws on failure.
    using Lector = std::function<QCoro::Task<std::optional<QString>>(QUuid)>;
    enum class Estado { cargando, lista, sinGuardar, fallo };

    TranscripcionModelo(QString titulo, QUuid id, Lector leer, QObject* parent = nullptr);

    QString titulo() const { return titulo_; }
    Estado estado() const { return estado_; }
    bool cargando() const { return estado_ == Estado::cargando; }
    bool lista() const { return estado_ == Estado::lista; }
    bool sinGuardar() const { return estado_ == Estado::sinGuardar; }
    bool fallo() const { return estado_ == Estado::fallo; }
    QStringList lineas() const { return lineas_; }
    bool copiada() const { return copiada_; }

    // Fetches the transcript (again, after a failure).
    Q_INVOKABLE void cargar();
    // The lines joined by single line feeds onto the clipboard.
    Q_INVOKABLE void copiar();

    // The fetch as the loader answers it.
    QCoro::Task<void> leer();

Q_SIGNALS:
    void estadoChanged();
    void copiadaChanged();

private:
    void poner(Estado estado, QStringList lineas = {});

    QString titulo_;
    QUuid id_;
    Lector leer_;
    Estado estado_ = Estado::cargando;
    QStringList lineas_;
    bool copiada_ = false;
    // Only the latest fetch may change the state.
    qint64 lectura_ = 0;
};

}  // namespace corro
