#pragma once

#include <QDateTime>

namespace corro {

// The wall clock, replaceable so that time-dependent logic is tested without waiting.
class Reloj {
public:
    virtual ~Reloj() = default;
    virtual QDateTime ahora() const = 0;
};

class RelojSistema final : public Reloj {
public:
    QDateTime ahora() const override { return QDateTime::currentDateTimeUtc(); }
};

}  // namespace corro
