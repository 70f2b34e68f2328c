#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace corro {

// The transcript of one meeting, fetched from the server each time it is opened: loading, its
// lines, none kept, or a failed fetch that can be retried.
class TranscripcionModelo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(Estado estado READ estado NOTIFY estadoChanged)
    Q_PROPERTY(QStringList lineas READ lineas NOTIFY estadoChanged)
    Q_PROPERTY(bool copiada READ copiada NOTIFY copiadaChanged)

public:
    // The whole transcript text; none when the server keeps none. Throws on failure.
    using Lector = std::function<QCoro::Task<std::optional<QString>>(QUuid)>;
    enum class Estado { cargando, lista, sinGuardar, fallo };
    Q_ENUM(Estado)

    TranscripcionModelo(QString titulo, QUuid id, Lector leer, QObject* parent = nullptr);

    QString titulo() const { return titulo_; }
    Estado estado() const { return estado_; }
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
