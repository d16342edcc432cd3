/*
 * Supports image export: the save dialog's rules as plain functions, one installable dialog kept
 * in a function-local static, and a facade that owns one surface per file format and forwards to
 * the chosen one. askParameters runs the installed dialog and, on OK, picks the surface from the
 * name's suffix. setupFile and saveFile then go to that surface and throw if none is chosen.
 * finish ends its drawing and clears the choice, so each export needs a fresh choose,
 * chooseInMemory or askParameters.
 */
#include "render/graphicfilefacade.h"

#include "core/exceptions.h"
#include "render/graphicfileadapter.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace zarno {

namespace {
std::unique_ptr<TSaveGraphicfileDialog> &installedDialog()
{
    static std::unique_ptr<TSaveGraphicfileDialog> dialog;
    return dialog;
}
} // namespace

QString TMmRange::text() const
{
    return QString::number(min) + QStringLiteral("〜") + QString::number(max)
        + QStringLiteral("mm");
}

int TMmRange::maxLength() const
{
    // Example: min 30 and max 500 give 3 characters.
    return int(std::max(QString::number(min).size(), QString::number(max).size()));
}

int TGraphicfileDialogRules::unitMaxFor(double modelWidth)
{
    // Zero, negative, NaN and infinite widths give 0. unitRowOffered then hides the x-unit row,
    // and unitRange is 1 to 0, which contains nothing.
    if (!(modelWidth > 0) || !std::isfinite(modelWidth))
        return 0;
    const double m = std::nearbyint(423.33333333333333334 / modelWidth);
    // Capped at 100000 so a tiny model width cannot overflow int; example: a model width of 10
    // gives round(42.33) = 42.
    return m > 100000 ? 100000 : int(m);
}

QString TGraphicfileDialogRules::boxRangeMessage(const TMmRange &range)
{
    return QStringLiteral("正方形の1辺は") + range.text()
        + QStringLiteral("でなければなりません。");
}

QString TGraphicfileDialogRules::unitRangeMessage(const TMmRange &range)
{
    return QStringLiteral("x 座標の1の長さは") + range.text()
        + QStringLiteral("でなければなりません。");
}

QString TGraphicfileDialogRules::replaceExtension(const QString &fileName, const QString &extension)
{
    const qsizetype slash
        = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Examples with ".jpg": "d.png" gives "d.jpg", and "a/b.c/d" gives "a/b.c/d.jpg" because its
    // only dot lies before the last slash.
    const QString base = dot > slash ? fileName.left(dot) : fileName;
    return base + extension;
}

QList<QPair<QString, QString>> TGraphicfileDialogRules::filters()
{
    return {
        { QStringLiteral("jpeg file (*.jpg)"), QStringLiteral(".jpg") },
        { QStringLiteral("enhanced metafile (*.emf)"), QStringLiteral(".emf") },
        { QStringLiteral("svg file (*.svg)"), QStringLiteral(".svg") },
        { QStringLiteral("pdf file (*.pdf)"), QStringLiteral(".pdf") },
    };
}

int TGraphicfileDialogRules::filterIndexFor(const QString &fileName)
{
    // A name without a suffix gives ".", which matches no filter, so index 0, the JPEG filter, is
    // returned.
    const QString suffix = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    const auto list = filters();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].second == suffix)
            return i;
    return 0;
}

QStringList TGraphicfileDialogRules::extensions()
{
    // Wider than filters(): ".jpeg" and ".png" are accepted when typed, although no filter offers
    // them.
    return { QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".emf"),
        QStringLiteral(".svg"), QStringLiteral(".pdf"), QStringLiteral(".png") };
}

bool TGraphicfileDialogRules::hasKnownExtension(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // The empty check stops a name without a suffix from being tested as a bare ".".
    return !suffix.isEmpty()
        && extensions().contains(QLatin1Char('.') + suffix, Qt::CaseInsensitive);
}

namespace {

// A zarno document begins with the UTF-16 byte order mark and its
// "<fileInfo>" element, whatever its name says.
bool holdsZarnoDocument(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened does not count as a document, so the output check lets it
    // through.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the start of the file is read; the mark and the tag must lie within the first 64 bytes.
    const QByteArray head = file.read(64);
    const QString tag = QStringLiteral("<fileInfo>");
    // The tag's UTF-16 code units are taken as raw bytes and searched for in the head as they are.
    const QByteArray utf16(
        reinterpret_cast<const char *>(tag.utf16()), tag.size() * qsizetype(sizeof(char16_t)));
    return head.startsWith("\xFF\xFE") && head.contains(utf16);
}

} // namespace

QString TGraphicfileDialogRules::outputRefusal(const QString &output, const QString &document)
{
    if (!hasKnownExtension(output))
        return QStringLiteral("画像ファイルの種類が分かりません: ") + output
            + QStringLiteral("\r\n使える拡張子: ") + extensions().join(QLatin1Char(' '));
    const QFileInfo out(output);
    // A file that does not yet exist cannot be the document or a figure, so no further checks are
    // needed.
    if (!out.exists())
        return QString();
    const QString canonical = out.canonicalFilePath();
    // canonicalFilePath resolves links and relative parts and is empty for a missing path, so an
    // unsaved document never matches.
    if (!document.isEmpty() && !canonical.isEmpty()
        && canonical == QFileInfo(document).canonicalFilePath())
        return QStringLiteral(
                   "出力ファイルが図のファイルそのものです。別の名前を指定してください。\r\n")
            + out.absoluteFilePath();
    if (holdsZarnoDocument(output))
        return QStringLiteral("出力ファイルはzarnoの図のファイルです。図を画像で上書きすることはで"
                              "きません。\r\n")
            + out.absoluteFilePath();
    return QString();
}

std::unique_ptr<TSaveGraphicfileDialog> TSaveGraphicfileDialog::install(
    std::unique_ptr<TSaveGraphicfileDialog> dialog)
{
    // The swap hands back the dialog installed before, so a caller can restore it later;
    // installing an empty pointer removes the dialog.
    std::swap(installedDialog(), dialog);
    return dialog;
}

TSaveGraphicfileDialog *TSaveGraphicfileDialog::current()
{
    return installedDialog().get();
}

TGraphicfileFacade::TGraphicfileFacade()
    : fJpeg(std::make_unique<TJpegAdapter>())
    , fMetafile(std::make_unique<TMetafileAdapter>())
    , fSvg(std::make_unique<TVectorFileAdapter>(TVectorFileAdapter::Format::Svg))
    , fPdf(std::make_unique<TVectorFileAdapter>(TVectorFileAdapter::Format::Pdf))
    , fPng(std::make_unique<TPngAdapter>())
{ }

TGraphicfileFacade::~TGraphicfileFacade() = default;

TGraphicfileAdapter *TGraphicfileFacade::surfaceFor(const QString &fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("emf"))
        return fMetafile.get();
    if (suffix == QStringLiteral("svg"))
        return fSvg.get();
    if (suffix == QStringLiteral("pdf"))
        return fPdf.get();
    if (suffix == QStringLiteral("png"))
        return fPng.get();
    // Any other suffix, including none and "jpeg", gets the JPEG surface.
    return fJpeg.get();
}

void TGraphicfileFacade::chooseInMemory(const QString &extension)
{
    // The name is cleared, so the surface receives an empty file name from setupFile.
    fFileName.clear();
    fChosen = surfaceFor(extension);
}

void TGraphicfileFacade::choose(const QString &fileName)
{
    fFileName = fileName;
    fChosen = surfaceFor(fileName);
}

bool TGraphicfileFacade::askParameters(
    TGraphicfileParameter &parameter, const TModelViewRect &modelRect)
{
    TSaveGraphicfileDialog *dialog = TSaveGraphicfileDialog::current();
    if (!dialog)
        return false;
    // The dialog edits copies, so a cancel leaves the parameter as it was.
    QString name = parameter.fileName;
    TGraphicfileProperty property = parameter.property;
    // The x-unit limit depends only on the model width of the rectangle being exported.
    const int unitMax = TGraphicfileDialogRules::unitMaxFor(modelRect.right - modelRect.left);
    // An OK with an empty name counts as a cancel.
    if (!dialog->execute(name, property, unitMax) || name.isEmpty())
        return false;
    parameter.fileName = name;
    parameter.property = property;
    choose(name);
    return true;
}

void TGraphicfileFacade::setupFile(
    const TModelViewRect &modelRect, const QSize &pixelSize, const TGraphicfileProperty &property)
{
    if (!fChosen)
        throw ESouteigai(QStringLiteral("TGraphicfileFacade"),
            QStringLiteral("画像ファイルの種類が選ばれていません。"), QStringLiteral("setupFile"));
    // The facade's stored name is passed on, so it must be set by choose or askParameters before
    // this call.
    fChosen->setupFile(fFileName, modelRect, pixelSize, property);
}

void TGraphicfileFacade::saveFile()
{
    if (!fChosen)
        throw ESouteigai(QStringLiteral("TGraphicfileFacade"),
            QStringLiteral("画像ファイルの種類が選ばれていません。"), QStringLiteral("saveFile"));
    fChosen->saveFile();
}

void TGraphicfileFacade::finish()
{
    if (fChosen)
        fChosen->finishDraw();
    // The choice is cleared even when nothing was chosen, so setupFile and saveFile throw until
    // the next choose.
    fChosen = nullptr;
}

} // namespace zarno
