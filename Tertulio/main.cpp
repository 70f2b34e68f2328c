#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tertulio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TERTULIO_VERSION));
    QTextStream(stdout) << QCoreApplication::applicationName() << ' '
                        << QCoreApplication::applicationVersion() << " (" << TERTULIO_BUILD << ")\n";
    return 0;
}
