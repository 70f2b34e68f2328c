#pragma once

#include <QObject>

namespace corro {

// The self-updater.
class Actualizador : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts it, once, after launch.
    virtual void arrancar() = 0;
};

}  // namespace corro
