#pragma once

#include <QCoroTask>
#include <QString>

namespace corro {

// A Google sign-in provider: returns Google's ID token. A user who cancels makes the call fail
// with ErrorNube cancelado.
class ProveedorGoogle {
public:
    virtual ~ProveedorGoogle() = default;
    virtual QCoro::Task<QString> pedirIdToken() = 0;
};

}  // namespace corro
