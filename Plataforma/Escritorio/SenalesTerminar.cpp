#include "Plataforma/Escritorio/SenalesTerminar.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace plataforma {

namespace {

int tuberia[2] = {-1, -1};

// Only async-signal-safe work here: one byte down the pipe.
void alRecibir(int senal) {
    const unsigned char b = static_cast<unsigned char>(senal);
    [[maybe_unused]] const ssize_t n = ::write(tuberia[0], &b, 1);
}

}  // namespace

SenalesTerminar::SenalesTerminar(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tuberia) != 0) return;
    aviso_ = std::make_unique<QSocketNotifier>(tuberia[1], QSocketNotifier::Read);
    connect(aviso_.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char b = 0;
        if (::read(tuberia[1], &b, 1) == 1) Q_EMIT terminar(b);
    });
    struct sigaction accion {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &accion, nullptr);
}

SenalesTerminar::~SenalesTerminar() {
    struct sigaction porDefecto {};
    porDefecto.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &porDefecto, nullptr);
    aviso_.reset();
    for (int& fd : tuberia) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

}  // namespace plataforma
