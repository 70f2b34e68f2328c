#pragma once

#include "CorroCore/servicios/DestinoActa.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace plataforma {
class Preferencias;
}

namespace corro {

// Writes each meeting's notes as one Markdown file into the user's folder, and rewrites that
// same file on every later delivery while it exists. The folder and the file table are read
// again on every delivery, so a folder chosen or removed takes effect at the next one.
class DestinoMarkdown final : public DestinoActa {
public:
    using Carpeta = std::function<std::optional<QString>()>;

    static constexpr auto claveCarpeta = "corro.markdown.carpeta";
    static constexpr auto claveFicheros = "corro.markdown.ficheros";
    // The folder each file of claveFicheros was written in: a file is rewritten only in the folder
    // where we wrote it, never a same-named file of the user's in another folder.
    static constexpr auto claveCarpetasFicheros = "corro.markdown.carpetasFicheros";

    // The folder is the one stored under claveCarpeta in `preferencias`.
    explicit DestinoMarkdown(std::shared_ptr<plataforma::Preferencias> preferencias);
    DestinoMarkdown(Carpeta carpeta, std::shared_ptr<plataforma::Preferencias> preferencias);

    QString id() const override { return QStringLiteral("markdown"); }
    QCoro::Task<void> entregar(ActaLista acta) override;

    // Writes a new file for the notes into `carpeta` under the first free name and returns its path.
    static QString guardar(const ActaLista& acta, const QString& carpeta);
    // A title fit for a file name: no separators or control characters, blanks collapsed, no
    // blanks or full stops at either end, at most 120 characters that fit a file name's bytes.
    // Empty when nothing is left.
    static QString limpiarTitulo(const QString& titulo);
    // "2026-03-05 Q3 plan budget": the date in `fecha`'s calendar day and the cleaned title.
    static QString nombreFichero(const QString& titulo, QDate fecha);
    // The stored folder, when it still names a folder.
    static std::optional<QString> carpetaGuardada(const plataforma::Preferencias& preferencias);

private:
    Carpeta carpeta_;
    std::shared_ptr<plataforma::Preferencias> preferencias_;
};

// What a failed delivery throws.
class ErrorMarkdown : public std::exception {
public:
    explicit ErrorMarkdown(QString detalle) : detalle_(std::move(detalle)), texto_(detalle_.toUtf8()) {}
    const char* what() const noexcept override { return texto_.constData(); }
    const QString& detalle() const { return detalle_; }

private:
    QString detalle_;
    QByteArray texto_;
};

}  // namespace corro
