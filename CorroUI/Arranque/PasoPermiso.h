#pragma once

#include "CorroCore/Permiso.h"
#include "CorroUI/Arranque/Rotulo.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro {

// What a permission step shows for one permission in one state. Linux asks nothing of the user:
// a permission holds when the sound server lets the program in and has the device, when the
// session is X11 (screen pictures), when a notification service is on the bus. So the step's
// button only exists where it opens the desktop's settings that can change it; everywhere else
// the note says in words what to do.
struct PasoPermiso {
    Q_GADGET
    QML_VALUE_TYPE(pasoPermiso)
    Q_PROPERTY(QString simbolo MEMBER simbolo CONSTANT)
    Q_PROPERTY(QString titulo MEMBER titulo CONSTANT)
    Q_PROPERTY(QString explicacion MEMBER explicacion CONSTANT)
    Q_PROPERTY(corro::Rotulo estado MEMBER estado CONSTANT)
    Q_PROPERTY(QString boton MEMBER boton CONSTANT)
    Q_PROPERTY(QString ayudaBoton MEMBER ayudaBoton CONSTANT)
    Q_PROPERTY(QString nota MEMBER nota CONSTANT)
public:
    // The symbol over the step.
    QString simbolo;
    QString titulo;
    QString explicacion;
    Rotulo estado;
    // Empty when there is no button.
    QString boton;
    QString ayudaBoton;
    // Empty when there is no note.
    QString nota;

    // `abreAjustes`: asking opens a place on this desktop where the permission is changed.
    static PasoPermiso de(Permiso permiso, EstadoPermiso estado, bool abreAjustes);
    static QString tituloPaso(Permiso permiso);
    static QString paraQue(Permiso permiso);

    bool operator==(const PasoPermiso&) const = default;
};

}  // namespace corro
