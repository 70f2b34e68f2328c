#include "CorroCloud/IdentidadApp.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace corro {

QString IdentidadApp::userAgent() const { return userAgent(QSysInfo::kernelVersion()); }

QString IdentidadApp::userAgent(const QString& nucleo) const {
    // Major and minor only, in decimal without leading zeros.
    static const QRegularExpression numeros(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch partes = numeros.match(nucleo);
    const QString mayor = QString::number(partes.captured(1).toULongLong());
    const QString menor = QString::number(partes.captured(2).toULongLong());
    return QStringLiteral("Tertulio/%1 (%2; Linux %3.%4; %5)").arg(version, build, mayor, menor, variante);
}

IdentidadApp IdentidadApp::deEsteOrdenador(const QString& variante, const QString& version,
                                           const QString& build) {
    QString aparato = QSysInfo::machineHostName();
    if (aparato.isEmpty()) aparato = QStringLiteral("Linux");
    return {variante, version.isEmpty() ? QStringLiteral("0") : version,
            build.isEmpty() ? QStringLiteral("0") : build, aparato};
}

}  // namespace corro
