#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro {

// Per orb phase: how strongly the brand symbol glows, and what the orb says to assistive
// technology.
class FasesOrbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The orb's phases by name for the views, in the order of `OrbPhase`.
    enum Fase { Idle, Recording, Uploading, Processing, Ready };
    Q_ENUM(Fase)

    using QObject::QObject;
    Q_INVOKABLE static double carga(int fase);
    // "Necesita algo de ti" when the user must act, else the phase's one word.
    Q_INVOKABLE static QString estado(int fase, bool necesitaAlgo);
};

}  // namespace corro
