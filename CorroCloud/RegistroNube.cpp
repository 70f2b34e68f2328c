#include "CorroCloud/RegistroNube.h"

namespace corro {

Q_LOGGING_CATEGORY(registroNube, "tertulio.nube")

}  // namespace corro
