#pragma once

#include "CorroCore/Permiso.h"

#include <QObject>

namespace corro {

// The system permissions the program needs. Used on the main thread only.
class Permisos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual EstadoPermiso estado(Permiso permiso) const = 0;
    // Asks the system (its prompt or its settings); returns at once, and the outcome is read
    // later with estado().
    virtual void pedir(Permiso permiso) = 0;
    // Whether pedir() on this permission, once refused, opens a place on this desktop where the
    // user can change it. Without one the interface says in words what to do.
    virtual bool abreAjustes(Permiso permiso) const {
        Q_UNUSED(permiso);
        return false;
    }
    // Opens that place on this desktop, whatever the permission's state: where a granted
    // permission that brings no sound is looked at. Nothing where abreAjustes() is false.
    virtual void mostrarAjustes(Permiso permiso) { Q_UNUSED(permiso); }

Q_SIGNALS:
    // The state of some permission may have changed; views read estado() again.
    void estadosCambiados();
};

}  // namespace corro
