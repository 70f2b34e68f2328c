#include "tests/Tertulio/PaqueteDePrueba.h"

#include <QJsonObject>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <memory>

namespace pruebas {

FirmaPrueba::FirmaPrueba() : publica_(crypto_sign_PUBLICKEYBYTES, 0), secreta_(crypto_sign_SECRETKEYBYTES, 0) {
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publica_.data()), reinterpret_cast<unsigned char*>(secreta_.data()));
}

QByteArray FirmaPrueba::firmar(const QByteArray& mensaje) const {
    QByteArray firma(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(firma.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(mensaje.constData()), quint64(mensaje.size()),
                         reinterpret_cast<const unsigned char*>(secreta_.constData()));
    return firma;
}

QByteArray paquete(const QList<EntradaPaquete>& entradas, Compresion compresion) {
    QByteArray salida;
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    archive_write_set_format_pax_restricted(a.get());
    if (compresion == Compresion::gzip) archive_write_add_filter_gzip(a.get());
    // Written as it comes, whatever its size.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    archive_write_open(
        a.get(), &salida, nullptr,
        [](archive*, void* destino, const void* bloque, size_t tam) -> la_ssize_t {
            static_cast<QByteArray*>(destino)->append(static_cast<const char*>(bloque), qsizetype(tam));
            return la_ssize_t(tam);
        },
        nullptr);
    for (const EntradaPaquete& e : entradas) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> h(archive_entry_new(), &archive_entry_free);
        const QByteArray ruta = e.ruta.toUtf8();
        archive_entry_set_pathname(h.get(), ruta.constData());
        archive_entry_set_perm(h.get(), mode_t(e.modo));
        switch (e.tipo) {
        case EntradaPaquete::Tipo::fichero:
            archive_entry_set_filetype(h.get(), AE_IFREG);
            archive_entry_set_size(h.get(), e.contenido.size());
            break;
        case EntradaPaquete::Tipo::carpeta:
            archive_entry_set_filetype(h.get(), AE_IFDIR);
            break;
        case EntradaPaquete::Tipo::enlace:
            archive_entry_set_filetype(h.get(), AE_IFLNK);
            archive_entry_set_symlink(h.get(), e.contenido.constData());
            break;
        case EntradaPaquete::Tipo::enlaceDuro:
            archive_entry_set_filetype(h.get(), AE_IFREG);
            archive_entry_set_hardlink(h.get(), e.contenido.constData());
            break;
        }
        archive_write_header(a.get(), h.get());
        if (e.tipo == EntradaPaquete::Tipo::fichero) archive_write_data(a.get(), e.contenido.constData(), size_t(e.contenido.size()));
    }
    archive_write_close(a.get());
    return salida;
}

QList<EntradaPaquete> versionQueArranca(const QString& etiqueta) {
    return {
        {QStringLiteral("bin"), {}, EntradaPaquete::Tipo::carpeta, 0755},
        {QStringLiteral("bin/tertulio"),
         QByteArray("#!/bin/sh\necho \"") + etiqueta.toUtf8() + " $*\" > \"$TERTULIO_PRUEBA_MARCA\"\n",
         EntradaPaquete::Tipo::fichero, 0755},
        {QStringLiteral("share/tertulio/LEEME"), "versión " + etiqueta.toUtf8(), EntradaPaquete::Tipo::fichero, 0644},
    };
}

QJsonObject aJson(const tertulio::ElementoActualizacion& e) {
    return QJsonObject{{QStringLiteral("build"), e.build},
                       {QStringLiteral("version"), e.version},
                       {QStringLiteral("critical"), e.critica},
                       {QStringLiteral("url"), e.url.toString()},
                       {QStringLiteral("length"), double(e.longitud)},
                       {QStringLiteral("sha256"), QString::fromLatin1(e.sha256)},
                       {QStringLiteral("signature"), QString::fromLatin1(e.firma.toBase64())}};
}

QJsonObject entradaFirmada(const tertulio::ElementoActualizacion& e, const FirmaPrueba& firma) {
    tertulio::ElementoActualizacion firmada = e;
    firmada.firma = firma.firmar(e.mensajeFirmado());
    return aJson(firmada);
}

}  // namespace pruebas
