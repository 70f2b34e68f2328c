#include "CorroUI/notas/DestinoMarkdown.h"

#include "CorroUI/textos/Textos.h"
#include "Plataforma/Carpetas/CarpetasXdg.h"
#include "Plataforma/Preferencias/Preferencias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextBoundaryFinder>

namespace corro {

namespace {

constexpr qsizetype maximoTitulo = 120;
// File names have at most 255 bytes: the date, a space, the title, " <n>" and ".md".
constexpr qsizetype maximoBytesTitulo = 255 - 11 - 8 - 3;

bool esSeparador(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
        return true;
    default:
        return c == u'/' || c == u':' || c == u'\\' || c == u'\n' || c == u'\r' || c == u'\t';
    }
}

bool seRecorta(QChar c) { return c.category() == QChar::Separator_Space || c == u'\t' || c == u'.'; }

QByteArray contenido(const ActaLista& acta) {
    QByteArray datos = acta.markdown.toUtf8();
    if (!datos.endsWith('\n')) datos.append('\n');
    return datos;
}

// At most `cuantos` user-perceived characters and `bytes` UTF-8 bytes, cut between characters.
QString primerosCaracteres(const QString& texto, qsizetype cuantos, qsizetype bytes) {
    QTextBoundaryFinder grafemas(QTextBoundaryFinder::Grapheme, texto);
    qsizetype fin = 0;
    for (qsizetype vistos = 0; vistos < cuantos; ++vistos) {
        const qsizetype siguiente = grafemas.toNextBoundary();
        if (siguiente == -1 || texto.left(siguiente).toUtf8().size() > bytes) break;
        fin = siguiente;
    }
    return texto.left(fin);
}

// A table entry names a file of ours only when it is a plain ".md" name in the folder: an entry
// such as "../x" must never make us rewrite a file outside it.
bool esNombrePropio(const QString& nombre) {
    return nombre.endsWith(QStringLiteral(".md")) && !nombre.contains(u'/') && nombre != QStringLiteral(".md") &&
           !nombre.startsWith(QStringLiteral(".."));
}

QJsonObject tablaDeTextos(const plataforma::Preferencias& preferencias, const char* clave) {
    const auto tabla = preferencias.objeto(QString::fromLatin1(clave));
    if (!tabla) return {};
    for (auto it = tabla->begin(); it != tabla->end(); ++it) {
        if (!it.value().isString()) return {};
    }
    return *tabla;
}

void escribirEncima(const QString& ruta, const QByteArray& datos) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size() || !archivo.commit()) {
        throw ErrorMarkdown(QStringLiteral("no se pudo reescribir %1: %2").arg(ruta, archivo.errorString()));
    }
}

}  // namespace

DestinoMarkdown::DestinoMarkdown(std::shared_ptr<plataforma::Preferencias> preferencias)
    : DestinoMarkdown([p = preferencias] { return carpetaGuardada(*p); }, preferencias) {}

DestinoMarkdown::DestinoMarkdown(Carpeta carpeta, std::shared_ptr<plataforma::Preferencias> preferencias)
    : carpeta_(std::move(carpeta)), preferencias_(std::move(preferencias)) {}

std::optional<QString> DestinoMarkdown::carpetaGuardada(const plataforma::Preferencias& preferencias) {
    const auto ruta = preferencias.texto(QString::fromLatin1(claveCarpeta));
    if (!ruta || !QDir::isAbsolutePath(*ruta) || !QFileInfo(*ruta).isDir()) return std::nullopt;
    return QDir::cleanPath(*ruta);
}

// Runs without suspending, so deliveries on the main thread never interleave their
// read-modify-write of the file table.
QCoro::Task<void> DestinoMarkdown::entregar(ActaLista acta) {
    const auto carpeta = carpeta_();
    if (!carpeta) co_return;

    QJsonObject tabla = tablaDeTextos(*preferencias_, claveFicheros);
    QJsonObject carpetas = tablaDeTextos(*preferencias_, claveCarpetasFicheros);
    const QString clave = acta.id.toString(QUuid::WithoutBraces).toUpper();
    const QString nombre = tabla.value(clave).toString();
    if (esNombrePropio(nombre) && carpetas.value(clave).toString() == *carpeta &&
        QFileInfo::exists(*carpeta + u'/' + nombre)) {
        escribirEncima(*carpeta + u'/' + nombre, contenido(acta));
        co_return;
    }
    const QString nuevo = guardar(acta, *carpeta);
    tabla.insert(clave, QFileInfo(nuevo).fileName());
    carpetas.insert(clave, *carpeta);
    preferencias_->poner(QString::fromLatin1(claveFicheros), tabla);
    preferencias_->poner(QString::fromLatin1(claveCarpetasFicheros), carpetas);
    preferencias_->sincronizar();
}

QString DestinoMarkdown::guardar(const ActaLista& acta, const QString& carpeta) {
    if (!plataforma::CarpetasXdg::crearPrivada(carpeta)) {
        throw ErrorMarkdown(QStringLiteral("no se pudo crear la carpeta %1").arg(carpeta));
    }
    const QString base = carpeta + u'/' + nombreFichero(acta.titulo, acta.fecha.toLocalTime().date());
    QString candidata = base + QStringLiteral(".md");
    for (int n = 2; QFileInfo::exists(candidata); ++n) candidata = base + u' ' + QString::number(n) + QStringLiteral(".md");

    // NewOnly: fail rather than replace a file that appeared meanwhile.
    QFile archivo(candidata);
    const QByteArray datos = contenido(acta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        archivo.write(datos) != datos.size() || !archivo.flush()) {
        throw ErrorMarkdown(QStringLiteral("no se pudo escribir %1: %2").arg(candidata, archivo.errorString()));
    }
    return candidata;
}

QString DestinoMarkdown::limpiarTitulo(const QString& titulo) {
    QStringList trozos;
    QString actual;
    for (const QChar c : titulo) {
        if (esSeparador(c)) {
            if (!actual.isEmpty()) trozos << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.isEmpty()) trozos << actual;

    QString limpio = trozos.join(u' ');
    qsizetype inicio = 0;
    qsizetype fin = limpio.size();
    while (inicio < fin && seRecorta(limpio[inicio])) ++inicio;
    while (fin > inicio && seRecorta(limpio[fin - 1])) --fin;
    return primerosCaracteres(limpio.mid(inicio, fin - inicio), maximoTitulo, maximoBytesTitulo);
}

QString DestinoMarkdown::nombreFichero(const QString& titulo, QDate fecha) {
    QString limpio = limpiarTitulo(titulo);
    if (limpio.isEmpty()) limpio = loc("Reunión");

    const QString dia = fecha.isValid() ? QStringLiteral("%1-%2-%3")
                                              .arg(fecha.year(), 4, 10, QLatin1Char('0'))
                                              .arg(fecha.month(), 2, 10, QLatin1Char('0'))
                                              .arg(fecha.day(), 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("0000-00-00");
    return dia + u' ' + limpio;
}

}  // namespace corro
