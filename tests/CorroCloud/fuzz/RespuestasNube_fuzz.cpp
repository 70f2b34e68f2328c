// libFuzzer target: the server's answers, as bytes, through every decoder of the meeting
// protocol. A crash, a hang or an exception other than the typed ErrorJson is a finding.
#include "tests/CorroCloud/DecodificarRespuestas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    pruebas::decodificarRespuestas(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(tamano)));
    return 0;
}
