#include "CorroCore/version/VersionMinima.h"

#include <QRegularExpression>

namespace corro {

namespace {

// \d matches decimal digits of any script, as the published policy's rule does; such a part
// passes the pattern and then reads as 0 (only ASCII digits are read as a number).
const QRegularExpression& patron() {
    static const QRegularExpression re(
        QStringLiteral(R"(^v?(\d{1,9})(?:\.(\d{1,9}))?(?:\.(\d{1,9}))?(?:[-+][0-9A-Za-z.-]+)?$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

int numeroAscii(QStringView parte) {
    int n = 0;
    for (const QChar c : parte) {
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

int signo(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::optional<TrioVersion> VersionMinima::partir(const QString& texto) {
    const QRegularExpressionMatch m = patron().match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return TrioVersion{numeroAscii(m.capturedView(1)), numeroAscii(m.capturedView(2)),
                       numeroAscii(m.capturedView(3))};
}

std::optional<int> VersionMinima::comparar(const QString& a, const QString& b) {
    const auto va = partir(a);
    if (!va) return std::nullopt;
    const auto vb = partir(b);
    if (!vb) return std::nullopt;
    if (va->mayor != vb->mayor) return signo(va->mayor, vb->mayor);
    if (va->menor != vb->menor) return signo(va->menor, vb->menor);
    return signo(va->parche, vb->parche);
}

bool VersionMinima::estaPorDebajo(const QString& instalada, const std::optional<QString>& minima) {
    if (!minima || minima->isEmpty()) return false;
    return comparar(instalada, *minima) == -1;
}

}  // namespace corro
