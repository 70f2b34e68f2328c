#include "CorroCloud/EnvioUnico.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstring>

namespace corro {

namespace {

// A body that can be read from start to end once: sequential, and refusing to rewind.
class CuerpoUnaVez final : public QIODevice {
public:
    explicit CuerpoUnaVez(QByteArray datos) : datos_(std::move(datos)) { open(ReadOnly | Unbuffered); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return datos_.size() - leidos_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* destino, qint64 maximo) override {
        if (leidos_ >= datos_.size()) return -1;
        const qint64 cuantos = std::min(maximo, datos_.size() - leidos_);
        std::memcpy(destino, datos_.constData() + leidos_, size_t(cuantos));
        leidos_ += cuantos;
        return cuantos;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray datos_;
    qint64 leidos_ = 0;
};

}  // namespace

QNetworkReply* enviarUnaVez(QNetworkAccessManager& red, QNetworkRequest peticion, const QByteArray& metodo,
                            QByteArray cuerpo) {
    // Without both, Qt copies a sequential body into a buffer of its own, which it can rewind.
    peticion.setHeader(QNetworkRequest::ContentLengthHeader, cuerpo.size());
    peticion.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* dispositivo = new CuerpoUnaVez(std::move(cuerpo));
    QNetworkReply* respuesta = red.sendCustomRequest(peticion, metodo, dispositivo);
    dispositivo->setParent(respuesta);
    return respuesta;
}

}  // namespace corro
