#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corro {

// Which of the theme's colours a label of the onboarding is drawn in.
enum class Tono { secundario, positivo, precaucion, peligro, acento };

// A short state text with its symbol and colour, as the onboarding's steps show them.
struct Rotulo {
    Q_GADGET
    QML_VALUE_TYPE(rotulo)
    Q_PROPERTY(QString texto MEMBER texto CONSTANT)
    Q_PROPERTY(QString simbolo MEMBER simbolo CONSTANT)
    // The position of the colour in Tono.
    Q_PROPERTY(int tono READ numeroTono CONSTANT)
public:
    QString texto;
    // The name of the symbol; empty for none.
    QString simbolo;
    Tono tono = Tono::secundario;

    int numeroTono() const { return int(tono); }
    bool operator==(const Rotulo&) const = default;
};

}  // namespace corro
