/*
 * Reads and writes document files as XML: a fileInfo header, then a field element holding the
 * field information and every shape. Writing puts a placeholder where the digest goes and keeps
 * that value's byte offset, so the finished bytes can be sealed afterwards. write does everything
 * in one call; snapshot and writeSnapshot split it into taking the bytes and then sealing and
 * saving them. TSteppedSnapshot takes the same bytes a few shapes per step. state writes an
 * unsealed copy for undo with the view reset, and readState reads it back. Reading checks the
 * size, parses with or without the digest check, loads the header and field information, rejects a
 * bad scale and then reads the shapes.
 */
#include "persist/zarnofile.h"

#include "core/appinfo.h"
#include "core/exceptions.h"
#include "core/safeformat.h"
#include "model/field.h"
#include "model/relation.h"
#include "model/shape.h"
#include "model/shapefactory.h"
#include "persist/digest.h"
#include "persist/filewriter.h"
#include "persist/xmlreader.h"
#include "persist/xmltext.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace zarno {

QString TZarnoFileInfo::notificationText()
{
    return QStringLiteral(
        "このファイルを編集しないでください。zarnoで開くことができなくなります。");
}

void TZarnoFileInfo::load(TAbstractXmlNode &node)
{
    applicationName = node.readString(QStringLiteral("applicationName"));
    applicationVersion = node.readString(QStringLiteral("applicationVersion"));
    encoding = node.readString(QStringLiteral("encoding"));
    digest = node.readString(QStringLiteral("digest"));
    notification = node.readString(QStringLiteral("notification"));
}

// Writes six lines in a fixed order; any index other than 0 writes "ini". The returned offset
// belongs to the digest's value, not to its tag.
qint64 TZarnoFileInfo::save(int filetypeIndex, TXmlFileWriter &w) const
{
    w.writeString(QStringLiteral("encoding"), QStringLiteral("utf-16"));
    w.newLine();
    w.writeString(QStringLiteral("applicationName"), QStringLiteral("zarno"));
    w.newLine();
    w.writeString(QStringLiteral("applicationVersion"),
        TAppInfo::versionFromFileVersion(TAppInfo::fileVersion()));
    w.newLine();
    w.writeString(QStringLiteral("filetype"),
        filetypeIndex == 0 ? QStringLiteral("field") : QStringLiteral("ini"));
    w.newLine();
    // The digest is only a placeholder here; its position is returned so the real digest can be
    // sealed over it once the whole document is in memory.
    const qint64 at = w.writeString(QStringLiteral("digest"),
                           TMyFigProp::placeholderText() + TMyFigProp::identifierText())
                          .value;
    w.newLine();
    w.writeString(QStringLiteral("notification"), notificationText());
    w.newLine();
    return at;
}

TZarnofile::TZarnofile(std::unique_ptr<TField> field)
    : fField(std::move(field))
{ }

TZarnofile::~TZarnofile() = default;

// completeBaseName drops only the last suffix: "/a/plan.v2.znt" gives the base path "/a/plan.v2"
// and, on first naming, the image "/a/plan.v2.jpg". An image path chosen earlier is kept.
void TZarnofile::setDocumentName(const QString &fileName)
{
    const QFileInfo info(fileName);
    fBasePath = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    if (!fNamed)
        fImagePath = fBasePath + QStringLiteral(".jpg");
    fNamed = true;
    fHasFile = true;
}

void TZarnofile::setImagePath(const QString &fileName)
{
    fImagePath = fileName;
    // Unnamed, the base path becomes the bare image name with no folder: "/x/pic.jpg" gives "pic",
    // so documentFileName is "pic.znt". fHasFile stays false, so the first save still asks where
    // the file goes.
    if (!fNamed)
        fBasePath = QFileInfo(fileName).completeBaseName();
    fNamed = true;
}

QString TZarnofile::documentFileName() const
{
    return fNamed ? fBasePath + QStringLiteral(".znt") : QStringLiteral("zarnofile1.znt");
}

QString TZarnofile::documentFolder() const
{
    return QFileInfo(documentFileName()).path();
}

QString TZarnofile::documentFileNameOnly() const
{
    return QFileInfo(documentFileName()).fileName();
}

QString TZarnofile::documentTitle() const
{
    return QFileInfo(fBasePath).completeBaseName();
}

QString TZarnofile::imagePath() const
{
    return fNamed ? fImagePath : QStringLiteral("zarnofile1.jpg");
}

bool TZarnofile::isChanged() const
{
    return fField->isChanged();
}

void TZarnofile::clearChanged()
{
    fField->clearChanged();
}

namespace {

// Leaves the field tag open; the caller must write the field's contents and then close it.
qint64 writeDocumentHead(TZarnofile &document, TFileWriter &writer)
{
    TXmlFileWriter &xml = writer.xml();
    xml.writeHeader();
    xml.openTag(QStringLiteral("fileInfo"));
    const qint64 digestAt = document.fileInfo().save(0, xml);
    xml.closeTag(QStringLiteral("fileInfo"));
    xml.openTag(QStringLiteral("field"));
    return digestAt;
}

qint64 writeDocument(TZarnofile &document, TFileWriter &writer)
{
    const qint64 digestAt = writeDocumentHead(document, writer);
    document.field().saveToFile(writer);
    writer.xml().closeTag(QStringLiteral("field"));
    return digestAt;
}

} // namespace

void TDocumentWriter::write(TZarnofile &document, const QString &fileName)
{
    TFileWriter writer(fileName);
    const qint64 digestAt = writeDocument(document, writer);
    writer.xml().saveWithDigest(digestAt);
}

// The writer is named after the document but only its bytes are used; nothing is sealed or written
// to disk.
TDocumentWriter::Snapshot TDocumentWriter::snapshot(TZarnofile &document)
{
    TFileWriter writer(document.documentFileName());
    const qint64 digestAt = writeDocument(document, writer);
    return { writer.xml().bytes(), digestAt };
}

void TDocumentWriter::writeSnapshot(Snapshot snapshot, const QString &fileName)
{
    // The reader uses the same limit, so a file it would reject is never written.
    if (snapshot.bytes.size() > TXmlText::kMaxFileSize)
        throw EXmlFileWriteError(
            safeFormat(QStringLiteral("ファイル(%s)が大きすぎるため, 保存できませんでした。"),
                { fmtArg(fileName) }),
            QStringLiteral("zarnoファイルを保存"), 2);
    // Sealing must come after the size check and before the save, since the digest is computed
    // over these bytes.
    TMyFigProp::seal(snapshot.bytes, snapshot.digestAt);
    TXmlFileWriter::saveSafely(fileName, snapshot.bytes);
}

TSteppedSnapshot::TSteppedSnapshot(TZarnofile &document)
    : fDocument(document)
    , fWriter(std::make_unique<TFileWriter>(document.documentFileName()))
{
    // The head and the field's own head are written at once; shapes follow in step, and the tail
    // in the step that finishes.
    fDigestAt = writeDocumentHead(fDocument, *fWriter);
    fDocument.field().saveHead(*fWriter);
}

TSteppedSnapshot::~TSteppedSnapshot() = default;

bool TSteppedSnapshot::step(const std::function<bool()> &timeLeft)
{
    TField &field = fDocument.field();
    const int count = field.count();
    // A do-while writes at least one shape per call, even when timeLeft is already false; the
    // break covers an empty field and calls after the last shape.
    do {
        if (fNext >= count)
            break;
        field.item(fNext++)->saveToFile(*fWriter);
    } while (timeLeft());
    // Tail and closing tag are written once; later calls write nothing and return true. With 3
    // shapes and timeLeft false after the first, the first call writes shape 0 and returns false,
    // and fNext is 1.
    if (fNext >= count && !fComplete) {
        field.saveTail(*fWriter);
        fWriter->xml().closeTag(QStringLiteral("field"));
        fComplete = true;
    }
    return fComplete;
}

TDocumentWriter::Snapshot TSteppedSnapshot::take()
{
    // The bytes written so far; they form a whole document only once step has returned true.
    return { fWriter->xml().bytes(), fDigestAt };
}

QByteArray TDocumentWriter::state(TZarnofile &document)
{
    TModelScale &scale = document.field().modelScale();
    // The view is saved here and restored by the destructor of back, whether the function returns
    // or throws.
    const TModelPoint centre = scale.centerXy(), mm = scale.mmPerModel1();
    // The view goes back also when writing fails.
    struct ViewBack
    {
        TModelScale &scale;
        TModelPoint centre, mm;
        ~ViewBack()
        {
            scale.setCenterXy(centre);
            scale.setMmPerModel1(mm);
        }
    } back { scale, centre, mm };
    // Every state is written at the new-document centre and scale, so a scroll or zoom gives the
    // same bytes.
    scale.setCenterXy({ 0, 0 });
    scale.setMmPerModel1(TModelScale::kInitialMmPerModel1);
    TFileWriter writer(document.documentFileName());
    TXmlFileWriter &xml = writer.xml();
    // Undo must give back the very values, not the 15 digits of a file: a
    // figure recomputed from rounded points would save other bytes.
    xml.setExactDoubles(true);
    // The digest offset is not kept: these bytes are never sealed and are read back with the
    // digest check off.
    xml.writeHeader();
    xml.openTag(QStringLiteral("fileInfo"));
    document.fileInfo().save(0, xml);
    xml.closeTag(QStringLiteral("fileInfo"));
    xml.openTag(QStringLiteral("field"));
    document.field().saveToFile(writer);
    xml.closeTag(QStringLiteral("field"));
    return xml.bytes();
}

std::unique_ptr<TZarnofile> TFileReader::read()
{
    QFile file(fFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileStreamError(TXmlText::cannotOpenMessage(fFileName));
    // The size is checked before readAll, so an oversized file is never loaded. Open and read
    // failures give the same message.
    if (file.size() > TXmlText::kMaxFileSize)
        throw EFileFormatError(QStringLiteral("ファイルサイズが大きすぎます。"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileStreamError(TXmlText::cannotOpenMessage(fFileName));
    return readBytes(bytes);
}

std::unique_ptr<TZarnofile> TFileReader::readBytes(const QByteArray &bytes, bool checkDigest)
{
    TXmlFileReader reader(fFileName);
    // checkedLoadBytes verifies the digest; plainLoadBytes skips it.
    TXmlNode &root = checkDigest ? reader.checkedLoadBytes(bytes) : reader.plainLoadBytes(bytes);
    auto document = std::make_unique<TZarnofile>(std::make_unique<TField>());
    document->fileInfo().load(root.getThisTagNode(QStringLiteral("fileInfo")));
    TAbstractXmlNode &field = root.getThisTagNode(QStringLiteral("field"));
    document->field().loadFieldInfo(field);
    // A scale that is not a positive number cannot have been written by us.
    const TModelPoint mm = document->field().getMmPerModel1();
    // Written as a negation so that NaN fails: with mm.x NaN, mm.x > 0 is false and the file is
    // rejected. The shapes are read only after this check.
    if (!(mm.x > 0 && mm.y > 0 && std::isfinite(mm.x) && std::isfinite(mm.y)))
        throw EFileFormatError(TXmlText::damagedFileMessage(fFileName));
    fFactory.readAll(field.getThisTagNode(QStringLiteral("figureList")), document->field());
    return document;
}

std::unique_ptr<TZarnofile> TFileReader::readState(const QByteArray &bytes)
{
    std::unique_ptr<TZarnofile> document = readBytes(bytes, false);
    // A file's shapes keep the names they were saved with. A state put back
    // by undo must go on as before: a name that is the one the program
    // gives follows its parents' numbers again after a later deletion.
    if (!TParents2Children::guidanceNameCreator())
        return document;
    for (TShape *s : document->field().items()) {
        TAbstractParents2Children *r = s->relation();
        // The custom name is cleared and the generated name recomputed from the parents. If the
        // two match, the name stays automatic; otherwise the saved name is put back and the
        // generated name is recomputed with it in place.
        if (!r || r->customName().isEmpty())
            continue;
        const QString saved = r->customName();
        r->setCustomMyName(QString());
        r->setGuidanceName(s->parents());
        if (r->guidanceNameText() != saved) {
            r->setCustomMyName(saved);
            r->setGuidanceName(s->parents());
        }
    }
    return document;
}

} // namespace zarno
