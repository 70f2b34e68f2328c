#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro {

class ModeloArranque;

// The buttons at the foot of the onboarding for the model's current step and state.
struct PieArranque {
    Q_GADGET
    QML_VALUE_TYPE(pieArranque)
    Q_PROPERTY(bool cancelar MEMBER cancelar CONSTANT)
    Q_PROPERTY(bool atras MEMBER atras CONSTANT)
    Q_PROPERTY(bool atrasActivo MEMBER atrasActivo CONSTANT)
    Q_PROPERTY(QString saltar MEMBER saltar CONSTANT)
    Q_PROPERTY(QString principal MEMBER principal CONSTANT)
    Q_PROPERTY(bool principalActivo MEMBER principalActivo CONSTANT)
public:
    // "Cancelar": repeated runs only.
    bool cancelar = false;
    // "Atrás": every step but the first.
    bool atras = false;
    // "Atrás" is greyed out while the recording test runs.
    bool atrasActivo = true;
    // The secondary button that moves on without doing the step; when empty, the main button
    // is offered instead.
    QString saltar;
    QString principal;
    bool principalActivo = true;

    static PieArranque de(const ModeloArranque& modelo);
    bool operator==(const PieArranque&) const = default;
};

}  // namespace corro
