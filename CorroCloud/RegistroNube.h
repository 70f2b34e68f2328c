#pragma once

#include <QLoggingCategory>

namespace corro {

// The server client's log. Never a token, code, e-mail or transcript text in it.
Q_DECLARE_LOGGING_CATEGORY(registroNube)

}  // namespace corro
