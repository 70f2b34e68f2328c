#include "Tertulio/actualizador/Desempaquetado.h"

#include "CorroUI/puerta/ErrorActualizacion.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tertulio {

using corro::ErrorActualizacion;

namespace {

using Lector = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Escritor = std::unique_ptr<archive, decltype(&archive_write_free)>;

[[noreturn]] void inseguro(const QString& detalle) {
    throw ErrorActualizacion(ErrorActualizacion::Tipo::paqueteInseguro, detalle);
}

QString texto(const char* c) { return c ? QString::fromUtf8(c) : QString(); }

[[noreturn]] void ilegible(archive* a) {
    throw ErrorActualizacion(ErrorActualizacion::Tipo::paqueteIlegible, QStringLiteral("no se lee: ") + texto(archive_error_string(a)));
}

Lector abrir(const QString& archivo) {
    Lector a(archive_read_new(), &archive_read_free);
    archive_read_support_filter_all(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivo).constData(), 64 * 1024) != ARCHIVE_OK)
        ilegible(a.get());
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

QString rutaDe(archive_entry* e) {
    return texto(archive_entry_pathname_utf8(e) ? archive_entry_pathname_utf8(e) : archive_entry_pathname(e));
}

// What the archive would put on disk, gathered before anything is written.
struct Inventario {
    // Each symbolic link, by its path inside the folder, with its target as written.
    QHash<QString, QString> enlaces;
    QList<QStringList> entradas;
    QList<QStringList> durosA;
    qint64 bytes = 0;

    // Where `destino`, read from the folder `donde`, really leads once the archive's own links are
    // followed; none when it leaves the folder at any step or goes round too many links.
    std::optional<QStringList> resolver(QStringList donde, const QString& destino, int& saltos) const {
        if (destino.isEmpty() || destino.startsWith(QLatin1Char('/'))) return std::nullopt;
        for (const QString& p : destino.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (p == QLatin1String(".")) continue;
            if (p == QLatin1String("..")) {
                if (donde.isEmpty()) return std::nullopt;
                donde.removeLast();
                continue;
            }
            donde << p;
            const auto enlace = enlaces.constFind(donde.join(QLatin1Char('/')));
            if (enlace == enlaces.cend()) continue;
            // As the kernel does: a bounded number of links on one lookup.
            if (++saltos > 40) return std::nullopt;
            donde.removeLast();
            const std::optional<QStringList> r = resolver(donde, *enlace, saltos);
            if (!r) return std::nullopt;
            donde = *r;
        }
        return donde;
    }

    // Whether one of the folders above `ruta` is a link of the archive: writing there would
    // write through it.
    bool pasaPorEnlace(const QStringList& ruta) const {
        for (qsizetype i = 1; i < ruta.size(); ++i)
            if (enlaces.contains(ruta.mid(0, i).join(QLatin1Char('/')))) return true;
        return false;
    }

    void juzgar() const {
        for (const QStringList& ruta : entradas)
            if (pasaPorEnlace(ruta)) inseguro(QStringLiteral("escribe a través de un enlace: ") + ruta.join(QLatin1Char('/')));
        for (const QStringList& ruta : durosA)
            if (pasaPorEnlace(ruta)) inseguro(QStringLiteral("enlace duro a través de un enlace: ") + ruta.join(QLatin1Char('/')));
        for (auto e = enlaces.cbegin(); e != enlaces.cend(); ++e) {
            int saltos = 0;
            QStringList donde = e.key().split(QLatin1Char('/'));
            donde.removeLast();
            if (!resolver(donde, e.value(), saltos)) inseguro(QStringLiteral("enlace fuera: ") + e.key());
        }
    }

    // Judged as each entry comes, so that a bomb of entries is refused before it is all held.
    void anotar(archive_entry* e, qint64 limite) {
        const QString ruta = rutaDe(e);
        const std::optional<QStringList> p = partes(ruta);
        if (!p || p->isEmpty()) inseguro(QStringLiteral("ruta fuera: ") + ruta);
        entradas << *p;
        if (entradas.size() > Desempaquetado::maximoEntradas)
            inseguro(QStringLiteral("más de %1 entradas").arg(Desempaquetado::maximoEntradas));
        bytes += Desempaquetado::costeEntrada;
        if (archive_entry_filetype(e) == AE_IFREG && !archive_entry_hardlink(e))
            bytes += std::max<la_int64_t>(archive_entry_size(e), 0);
        if (bytes > limite) inseguro(QStringLiteral("desempaquetado ocupa más de los %1 bytes admitidos").arg(limite));
        if (const char* duro = archive_entry_hardlink(e)) {
            const std::optional<QStringList> destino = partes(texto(duro));
            if (!destino || destino->isEmpty()) inseguro(QStringLiteral("enlace duro fuera: ") + ruta);
            durosA << *destino;
            return;
        }
        switch (archive_entry_filetype(e)) {
        case AE_IFREG:
        case AE_IFDIR:
            return;
        case AE_IFLNK:
            enlaces.insert(p->join(QLatin1Char('/')), texto(archive_entry_symlink(e)));
            return;
        default:
            inseguro(QStringLiteral("tipo de entrada no admitido: ") + ruta);
        }
    }
};

}  // namespace

void Desempaquetado::revisar(const QString& archivo, qint64 limite) {
    Lector a = abrir(archivo);
    Inventario inventario;
    archive_entry* e = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) inventario.anotar(e, limite);
    if (r != ARCHIVE_EOF) ilegible(a.get());
    inventario.juzgar();
}

void Desempaquetado::desempaquetar(const QString& archivo, const QString& destino, qint64 limite) {
    revisar(archivo, limite);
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
    // The headers' sizes were judged; the data itself is counted too, in case they lie, with
    // each entry's cost as judged.
    qint64 escritos = 0;
    archive_entry* e = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK) {
        escritos += costeEntrada;
        const QString ruta = texto(archive_entry_pathname(e));
        archive_entry_set_pathname(e, QFile::encodeName(base + ruta).constData());
        if (const char* duro = archive_entry_hardlink(e))
            archive_entry_set_hardlink(e, QFile::encodeName(base + texto(duro)).constData());
        // Owner's rights only, and never set-id bits: the update runs as this user.
        archive_entry_set_perm(e, archive_entry_perm(e) & 0755);
        // libarchive's guards refusing an entry is the archive's fault, not the disk's.
        if (archive_write_header(disco.get(), e) != ARCHIVE_OK)
            inseguro(QStringLiteral("libarchive lo rechaza: ") + texto(archive_error_string(disco.get())));
        const void* bloque = nullptr;
        size_t tam = 0;
        la_int64_t desde = 0;
        int rb = ARCHIVE_OK;
        while ((rb = archive_read_data_block(a.get(), &bloque, &tam, &desde)) == ARCHIVE_OK) {
            escritos += qint64(tam);
            if (escritos > limite) inseguro(QStringLiteral("más de %1 bytes desempaquetados").arg(limite));
            if (archive_write_data_block(disco.get(), bloque, tam, desde) != ARCHIVE_OK) fallo(disco.get());
        }
        if (rb != ARCHIVE_EOF) ilegible(a.get());
        if (archive_write_finish_entry(disco.get()) != ARCHIVE_OK) fallo(disco.get());
    }
    if (r != ARCHIVE_EOF) ilegible(a.get());
    if (archive_write_close(disco.get()) != ARCHIVE_OK) fallo(disco.get());
}

}  // namespace tertulio
