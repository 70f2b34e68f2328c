#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace plataforma {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a service manager, Ctrl+C in a terminal) into a
// signal on the main thread, so that the program ends through its own termination path. One
// per process.
class SenalesTerminar : public QObject {
    Q_OBJECT

public:
    explicit SenalesTerminar(QObject* parent = nullptr);
    ~SenalesTerminar() override;

Q_SIGNALS:
    void terminar(int senal);

private:
    std::unique_ptr<QSocketNotifier> aviso_;
};

}  // namespace plataforma
