#pragma once

#include "CorroCore/FalloCaptura.h"

#include <exception>

namespace corro {

// Any failure of a capture step as a FalloCaptura: itself, or `interno` with its description.
inline FalloCaptura falloDe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FalloCaptura& fallo) {
        return fallo;
    } catch (const std::exception& e) {
        return FalloCaptura::Interno{QString::fromUtf8(e.what())};
    } catch (...) {
        return FalloCaptura::Interno{QStringLiteral("error desconocido")};
    }
}

}  // namespace corro
