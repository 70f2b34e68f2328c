#pragma once

#include "CorroCore/Reunion.h"
#include "CorroCore/asincronia/Cancelacion.h"
#include "CorroCore/servicios/Nube.h"

#include <QObject>
#include <QUuid>

#include <exception>
#include <memory>

namespace corro {

// The server creation of the meeting being started. It runs on its own while the recorder
// starts; every upload that needs the meeting on the server awaits its one outcome.
class CreacionReunion : public QObject {
    Q_OBJECT
public:
    // Starts the creation at once.
    static std::shared_ptr<CreacionReunion> empezar(std::shared_ptr<Nube> nube, Reunion reunion);

    QUuid reunion() const { return reunion_; }
    // The creation then ends as failed, whatever the server answers.
    void cancelar() { cancelacion_.cancelar(); }
    // Returns once the creation has ended; throws its failure.
    QCoro::Task<void> resultado();
    // Once the creation has ended, whatever its outcome, deletes the meeting on the server: a
    // cancelled creation may still have been taken there. Throws the deletion's failure.
    static QCoro::Task<void> deshacer(std::shared_ptr<CreacionReunion> creacion, std::shared_ptr<Nube> nube);

Q_SIGNALS:
    void acabada();

private:
    explicit CreacionReunion(QUuid reunion) : reunion_(reunion) {}
    static QCoro::Task<void> correr(std::shared_ptr<CreacionReunion> yo, std::shared_ptr<Nube> nube,
                                    Reunion reunion);

    QUuid reunion_;
    Cancelacion cancelacion_;
    bool terminada_ = false;
    std::exception_ptr fallo_;
};

}  // namespace corro
