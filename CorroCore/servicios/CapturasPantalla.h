#pragma once

#include <QObject>
#include <QUuid>

namespace corro {

// Automatic screenshots of the shared screen during a meeting. Main thread only.
class CapturasPantalla : public QObject {
    Q_OBJECT
    Q_PROPERTY(int hechas READ hechas NOTIFY hechasCambiadas)
    Q_PROPERTY(bool pausadas READ pausadas NOTIFY pausadasCambiado)
    Q_PROPERTY(bool disponibles READ disponibles NOTIFY disponiblesCambiado)
public:
    using QObject::QObject;

    // Automatic screenshots kept so far in the current meeting.
    virtual int hechas() const = 0;
    // The user has paused automatic screenshots.
    virtual bool pausadas() const = 0;
    // Screenshots can be taken at all (nothing known against them and screen access granted).
    virtual bool disponibles() const = 0;

    virtual void empezar(QUuid reunion) = 0;
    virtual void pausar(bool pausa) = 0;
    // Stops watching and clears the pause.
    virtual void parar() = 0;
    // Deletes screenshots left by recordings that never finished; returns how many.
    virtual int limpiarHuerfanas() = 0;

Q_SIGNALS:
    void hechasCambiadas();
    void pausadasCambiado();
    void disponiblesCambiado();
};

}  // namespace corro
