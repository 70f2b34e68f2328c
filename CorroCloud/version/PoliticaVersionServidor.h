#pragma once

#include "CorroCore/version/PoliticaVersion.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

namespace corro {

// Downloads the server's version-policy document.
class PoliticaVersionServidor {
public:
    PoliticaVersionServidor() = delete;

    static constexpr std::chrono::seconds kEspera{15};

    // One GET, never from a cache and without the session token or the program's identity.
    // Throws ErrorTransporte when no answer came, ErrorNube servidor "app-policy <status>" for any
    // status but 200, and ErrorJson for a document that cannot be read. Never retries.
    static QCoro::Task<PoliticaVersion> pedir(QUrl url, QNetworkAccessManager* red);
};

}  // namespace corro
