#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>

namespace corro {

// Wakes one waiting task, once.
class LlamadaTurno : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void llega();
};

// Lets tasks of one thread take turns per key: while one task holds the turn of a key, the
// others that ask for it wait, and get it in the order they asked. Work on different keys
// does not wait.
class Turnos : public QObject {
    Q_OBJECT
public:
    // The turn of one key while it lives; moving it hands the turn on, destroying it releases it.
    class Turno {
    public:
        Turno() = default;
        Turno(Turno&& otro) noexcept;
        Turno& operator=(Turno&& otro) noexcept;
        Turno(const Turno&) = delete;
        Turno& operator=(const Turno&) = delete;
        ~Turno();

    private:
        friend class Turnos;
        Turno(Turnos* turnos, QString clave) : turnos_(turnos), clave_(std::move(clave)) {}
        void soltar();

        QPointer<Turnos> turnos_;
        QString clave_;
    };

    using QObject::QObject;
    // The tasks still waiting wake soon after, without a turn (their owner is gone with this), so
    // none stays suspended for ever.
    ~Turnos() override;

    // Waits until every task that asked earlier for `clave` has released it. There is no time
    // limit here: each holder's own work has one. A task woken by the end of this object gets an
    // empty turn, and must look whether its owner still exists before going on.
    QCoro::Task<Turno> esperar(QString clave);
    // Tasks that hold or wait for the turn of `clave`.
    qint64 enEspera(const QString& clave) const;

private:
    struct Cola {
        bool ocupada = false;
        std::deque<LlamadaTurno*> esperando;
    };
    void liberar(const QString& clave);

    QHash<QString, Cola> colas_;
};

}  // namespace corro
