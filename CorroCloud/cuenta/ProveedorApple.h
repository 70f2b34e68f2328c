#pragma once

#include "CorroCloud/cuenta/CredencialApple.h"

#include <QCoroTask>

namespace corro {

// A Sign in with Apple provider. A user who cancels makes the call fail with ErrorNube cancelado.
class ProveedorApple {
public:
    virtual ~ProveedorApple() = default;
    virtual QCoro::Task<CredencialApple> pedirCredencial() = 0;
};

}  // namespace corro
