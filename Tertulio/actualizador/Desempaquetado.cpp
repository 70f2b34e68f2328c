#include "Tertulio/actualizador/Desempaquetado.h"

#include "CorroUI/puerta/ErrorActualizacion.h"

#include <QDir>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace tertulio {

using corro::ErrorActualizacion;

namespace {

using Lector = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Escritor = std::unique_ptr<archive, decltype(&archive_write_free)>;

[[noreturn]] void inseguro(const QString& detalle) {
    throw ErrorActualizacion(ErrorActualizacion::Tipo::paqueteInseguro, detalle);
}

Lector abrir(const QString& archivo) {
    Lector a(archive_read_new(), &archive_read_free);
    archive_read_support_filter_all(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivo).constData(), 64 * 1024) != ARCHIVE_OK)
        inseguro(QStringLiteral("no se abre: ") + QString::fromUtf8(archive_error_string(a.get())));
    return a;
}

// The folders of a path inside the archive, "." and empty parts dropped; none when it is
// absolute or climbs with "..".
std::optional<QStringList> partes(const QString& ruta) {
    if (ruta.isEmpty() || ruta.startsWith(QLatin1Char('/'))) return std::nullopt;
    QStringList r;
    for (const QString& p : ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("..")) return std::nullopt;
        if (p != QLatin1String(".")) r << p;
    }
    return r;
}

// Whether a symbolic link at `ruta` pointing at `destino` stays inside the archive's folder.
bool enlaceDentro(const QStringList& ruta, const QString& destino) {
    if (destino.isEmpty() || destino.startsWith(QLatin1Char('/'))) return false;
    QStringList donde = ruta.mid(0, ruta.size() - 1);
    for (const QString& p : destino.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            if (donde.isEmpty()) return false;
            donde.removeLast();
        } else {
            donde << p;
        }
    }
    return true;
}

QString texto(const char* c) { return c ? QString::fromUtf8(c) : QString(); }

void revisarEntrada(archive_entry* e) {
    const QString ruta = texto(archive_entry_pathname_utf8(e) ? archive_entry_pathname_utf8(e) : archive_entry_pathname(e));
    const std::optional<QStringList> p = partes(ruta);
    if (!p || p->isEmpty()) inseguro(QStringLiteral("ruta fuera: ") + ruta);
    if (const char* duro = archive_entry_hardlink(e)) {
        const std::optional<QStringList> destino = partes(texto(duro));
        if (!destino || destino->isEmpty()) inseguro(QStringLiteral("enlace duro fuera: ") + ruta);
        return;
    }
    switch (archive_entry_filetype(e)) {
    case AE_IFREG:
    case AE_IFDIR:
        return;
    case AE_IFLNK:
        if (!enlaceDentro(*p, texto(archive_entry_symlink(e)))) inseguro(QStringLiteral("enlace fuera: ") + ruta);
        return;
    default:
        inseguro(QStringLiteral("tipo de entrada no admitido: ") + ruta);
    }
}

}  // namespace

void Desempaquetado::revisar(const QString& archivo) {
    Lector a = abrir(archivo);
    archive_entry* e = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) revisarEntrada(e);
    if (r != ARCHIVE_EOF) inseguro(QStringLiteral("no se lee: ") + texto(archive_error_string(a.get())));
}

void Desempaquetado::desempaquetar(const QString& archivo, const QString& destino) {
    revisar(archivo);
    if (QFileInfo::exists(destino) || !QDir().mkpath(destino))
        throw ErrorActualizacion(ErrorActualizacion::Tipo::disco, QStringLiteral("no se crea ") + destino);
    // Without links of its own, so that the guard against writing through links judges only the
    // archive's entries.
    const QString base = QFileInfo(destino).canonicalFilePath() + QLatin1Char('/');

    Lector a = abrir(archivo);
    Escritor disco(archive_write_disk_new(), &archive_write_free);
    // libarchive's own guards as well, in case the check above ever missed a case (every path
    // is made absolute under `base` here, so only the archive's own were judged for that).
    archive_write_disk_set_options(disco.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                    ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                    ARCHIVE_EXTRACT_NO_OVERWRITE);
    const auto fallo = [&](archive* de) {
        throw ErrorActualizacion(ErrorActualizacion::Tipo::disco, texto(archive_error_string(de)));
    };
    archive_entry* e = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        const QString ruta = texto(archive_entry_pathname(e));
        archive_entry_set_pathname(e, QFile::encodeName(base + ruta).constData());
        if (const char* duro = archive_entry_hardlink(e))
            archive_entry_set_hardlink(e, QFile::encodeName(base + texto(duro)).constData());
        // Owner's rights only, and never set-id bits: the update runs as this user.
        archive_entry_set_perm(e, archive_entry_perm(e) & 0755);
        if (archive_write_header(disco.get(), e) != ARCHIVE_OK) fallo(disco.get());
        const void* bloque = nullptr;
        size_t tam = 0;
        la_int64_t desde = 0;
        int rb = ARCHIVE_OK;
        while ((rb = archive_read_data_block(a.get(), &bloque, &tam, &desde)) == ARCHIVE_OK)
            if (archive_write_data_block(disco.get(), bloque, tam, desde) != ARCHIVE_OK) fallo(disco.get());
        if (rb != ARCHIVE_EOF) fallo(a.get());
        if (archive_write_finish_entry(disco.get()) != ARCHIVE_OK) fallo(disco.get());
    }
    if (r != ARCHIVE_EOF) fallo(a.get());
    if (archive_write_close(disco.get()) != ARCHIVE_OK) fallo(disco.get());
}

}  // namespace tertulio
