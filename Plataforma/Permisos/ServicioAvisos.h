#pragma once

#include <QCoroTask>

namespace plataforma {

// Linux asks no authorisation for desktop notifications: they can be shown when a notification
// service owns its name on the session bus. That is what can be observed, so that is what this
// answers.
class ServicioAvisos {
public:
    // Whether org.freedesktop.Notifications has an owner now; false without a session bus or
    // when the bus does not answer within two seconds.
    static QCoro::Task<bool> presente();
};

}  // namespace plataforma
