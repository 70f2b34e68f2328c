#pragma once

#include "CorroUI/Arranque/DiagnosticoPrueba.h"
#include "CorroUI/Arranque/Rotulo.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro::arranque {

// What the test step says about a verdict: its headline, its explanation, and whether it offers
// to repeat the test and to go and fix it.
struct Diagnostico {
    Q_GADGET
    QML_VALUE_TYPE(diagnosticoArranque)
    Q_PROPERTY(corro::Rotulo titulo MEMBER titulo CONSTANT)
    Q_PROPERTY(QString detalle MEMBER detalle CONSTANT)
    Q_PROPERTY(QString textoArreglar MEMBER textoArreglar CONSTANT)
    Q_PROPERTY(bool repetir MEMBER repetir CONSTANT)
public:
    Rotulo titulo;
    QString detalle;
    // Empty when the verdict has no step that fixes it.
    QString textoArreglar;
    bool repetir = false;

    static Diagnostico de(const DiagnosticoPrueba& diagnostico);
    bool operator==(const Diagnostico&) const = default;
};

}  // namespace corro::arranque
