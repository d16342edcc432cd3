/*
 * Keeps the program's settings as a tree of named sections and values, read from and written back
 * to one tagged-text file. TXmlIniFile holds a single process-wide instance. open() reads the file
 * into fRoot through TIniHash::readFrom. Callers then get their sections through getMyRootHash()
 * or formPositionAndSize() and read and write values there. save() writes the tree back with a
 * digest, and close(), called by the same creator, discards the instance. Every accessor except
 * isOpen() throws while no file is open, and TWindowPlacement turns a saved section into window
 * bounds that lie on a current monitor.
 */
#include "persist/inifile.h"

#include "core/commonprocs.h"
#include "core/exceptions.h"
#include "core/messagedialogs.h"
#include "core/safeformat.h"
#include "persist/xmlreader.h"
#include "persist/xmltext.h"
#include "persist/xmlwriter.h"
#include "persist/zarnofile.h"

#include <QFileInfo>
#include <algorithm>

namespace zarno {

namespace {

const QString kClass = QStringLiteral("TXmlIniFile");

// The one open settings file: open() fills it, close() empties it, and checkedInstance() refuses
// any access while it is empty.
std::unique_ptr<TXmlIniFile> &theFile()
{
    static std::unique_ptr<TXmlIniFile> file;
    return file;
}

// Indexed by the integer value of TWindowState, so the order must match the enum: wsNormal is 0,
// wsMinimized 1, wsMaximized 2.
const char *const kWindowStates[] = { "wsNormal", "wsMinimized", "wsMaximized" };

} // namespace

template <class T> T &TGLightHash<T>::add(const QString &name, std::unique_ptr<T> object)
{
    for (auto &[key, existing] : fEntries) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!fAllowReplace)
            throw ESouteigai(QStringLiteral("TGLightHash"), { fmtArg(name) },
                QStringLiteral("key(%s)は既に登録されています。"), QStringLiteral("setValue"));
        // A replaced entry keeps its first spelling and its place in the list; only the object
        // changes.
        existing = std::move(object);
        return *existing;
    }
    fEntries.emplace_back(name, std::move(object));
    return *fEntries.back().second;
}

// add() is defined here and not in the header, so these explicit instantiations are the only
// element types that link.
template class TGLightHash<TIniHash>;
template class TGLightHash<TIniString>;

TIniHash &TIniHash::section(const QString &name)
{
    if (TIniHash *found = fSections.find(name))
        return *found;
    auto created = std::make_unique<TIniHash>();
    // A new subsection points back at the section that created it; getMyRootHash() clears this
    // link for the root sections it hands out.
    created->fParent = this;
    return fSections.add(name, std::move(created));
}

QString TIniHash::readString(const QString &name, const QString &defaultValue) const
{
    const TIniString *v = fValues.find(name);
    return v ? v->text : defaultValue;
}

bool TIniHash::readBool(const QString &name, bool defaultValue) const
{
    const TIniString *v = fValues.find(name);
    if (!v)
        return defaultValue;
    // Only the exact lower-case spellings count: "True" or "1" is dropped and reads as the
    // default.
    if (v->text == QStringLiteral("true") || v->text == QStringLiteral("false"))
        return v->text == QStringLiteral("true");
    fValues.remove(name);
    return defaultValue;
}

int TIniHash::readInteger(const QString &name, int defaultValue, int min, int max) const
{
    const TIniString *v = fValues.find(name);
    if (!v)
        return defaultValue;
    // For example, with min 1 and max 1048576, each of "0", "-5" and "abc" removes the value and
    // gives the default.
    if (TCommonProcs::isIntegerString(v->text)) {
        const int i = TCommonProcs::str2dint(v->text);
        if (min <= i && i <= max)
            return i;
    }
    fValues.remove(name);
    return defaultValue;
}

TWindowState TIniHash::readWindowState(const QString &name, TWindowState defaultValue) const
{
    const TIniString *v = fValues.find(name);
    if (!v)
        return defaultValue;
    for (int i = 0; i < 3; ++i)
        if (v->text == QLatin1String(kWindowStates[i]))
            return TWindowState(i);
    fValues.remove(name);
    return defaultValue;
}

void TIniHash::writeString(const QString &name, const QString &text, bool lineBreak)
{
    TIniString *v = fValues.find(name);
    // A new name is appended, so values keep the order in which they were first written; writing
    // an existing name again keeps its place.
    if (!v)
        v = &fValues.add(name, std::make_unique<TIniString>());
    v->text = text;
    v->lineBreak = lineBreak;
}

void TIniHash::writeBool(const QString &name, bool b, bool lineBreak)
{
    writeString(name, b ? QStringLiteral("true") : QStringLiteral("false"), lineBreak);
}

void TIniHash::writeInteger(const QString &name, int i, bool lineBreak)
{
    writeString(name, QString::number(i), lineBreak);
}

void TIniHash::writeWindowState(const QString &name, TWindowState state, bool lineBreak)
{
    writeString(name, QLatin1String(kWindowStates[int(state)]), lineBreak);
}

void TIniHash::write(TXmlFileWriter &writer) const
{
    for (const auto &[name, sub] : fSections.entries()) {
        writer.openTag(name);
        sub->write(writer);
        writer.closeTag(name);
    }
    // A value's lineBreak decides whether a line end follows it, so values written with false
    // share a line with the next one.
    for (const auto &[name, value] : fValues.entries()) {
        writer.writeString(name, value->text);
        if (value->lineBreak)
            writer.newLine();
    }
}

void TIniHash::readFrom(TAbstractXmlNode &node)
{
    for (TAbstractXmlNode *child : node.children()) {
        // A value element becomes a value that is always followed by a line end when written back;
        // any other element is read into the subsection of its tag name and merges with a
        // subsection already there.
        if (child->isValueElement())
            writeString(child->tagName(), child->valueText(), true);
        else
            section(child->tagName()).readFrom(*child);
    }
}

TXmlIniFile *TXmlIniFile::checkedInstance(const QString &operation)
{
    if (!theFile())
        throw ESouteigai(kClass, QStringLiteral("ファイル名が設定されていません。"), operation);
    return theFile().get();
}

void TXmlIniFile::open(const void *creator, const QString &baseName)
{
    if (baseName.isEmpty())
        throw ESouteigai(
            kClass, QStringLiteral("ファイル名がnull文字列です。"), QStringLiteral("loadFromFile"));
    if (theFile())
        throw ESouteigai(kClass, QStringLiteral("ファイル名は既に設定済みです。"),
            QStringLiteral("loadFromFile"));
    std::unique_ptr<TXmlIniFile> file(new TXmlIniFile());
    file->fFileName
        = QFileInfo(baseName).suffix().isEmpty() ? baseName + QStringLiteral(".zni") : baseName;
    file->fCreator = creator;
    // Recorded before reading, so a damaged file still counts as existing even though its tree
    // starts empty.
    file->fExisted = QFileInfo::exists(file->fFileName);
    if (file->fExisted) {
        try {
            TXmlFileReader reader(file->fFileName);
            TXmlNode &root = reader.checkedLoad();
            TZarnoFileInfo info;
            // The fileInfo element is loaded before the ini element; a failure in either lands in
            // the handlers below.
            info.load(root.getThisTagNode(QStringLiteral("fileInfo")));
            file->fRoot.readFrom(root.getThisTagNode(QStringLiteral("ini")));
        } catch (const EFileStreamError &e) {
            // Whatever was read before the failure is discarded, and the program continues with an
            // empty tree.
            file->fRoot = TIniHash();
            showAppMessage(
                e.message() + QStringLiteral("設定を初期化してzarnoの実行を開始します。"),
                TMsgDlgType::mtWarning);
        } catch (const EZarnoBase &) {
            // Whatever does not read as settings (a sealed file without
            // its elements among them) is a damaged file, never an end.
            file->fRoot = TIniHash();
            showAppMessage(safeFormat(QStringLiteral("設定ファイル(%s)が破損しています。\r\n"
                                                     "設定を初期化してzarnoの実行を開始します。"),
                               { fmtArg(file->fFileName) }),
                TMsgDlgType::mtError);
        }
    }
    // The instance is installed only after reading has finished, so theFile() never exposes a
    // half-read tree.
    theFile() = std::move(file);
}

void TXmlIniFile::close(const void *creator)
{
    if (!theFile())
        return;
    // Only the pointer passed to open() may close the file; closing while nothing is open does
    // nothing.
    if (creator != theFile()->fCreator)
        throw ESouteigai(kClass, QStringLiteral("インスタンスを破棄できるのは, 作成者だけです。"),
            QStringLiteral("freeObject"));
    theFile().reset();
}

bool TXmlIniFile::isOpen()
{
    return theFile() != nullptr;
}

QString TXmlIniFile::fileName()
{
    return checkedInstance(QStringLiteral("fileName"))->fFileName;
}

bool TXmlIniFile::settingsFileExisted()
{
    return checkedInstance(QStringLiteral("settingsFileExisted"))->fExisted;
}

void TXmlIniFile::save()
{
    TXmlIniFile *file = checkedInstance(QStringLiteral("saveToFile"));
    try {
        TXmlFileWriter writer(file->fFileName);
        writer.writeHeader();
        writer.openTag(QStringLiteral("fileInfo"));
        // Returns where the digest value sits in the buffer; saveWithDigest() fills it in once all
        // the content is written.
        const qint64 digestAt = TZarnoFileInfo().save(1, writer);
        writer.closeTag(QStringLiteral("fileInfo"));
        writer.openTag(QStringLiteral("ini"));
        file->fRoot.write(writer);
        writer.closeTag(QStringLiteral("ini"));
        writer.saveWithDigest(digestAt);
    } catch (const EXmlFileWriteError &e) {
        showCaptionedMessage(e.message(), e.caption(), TMsgDlgType::mtError);
    }
}

TIniHash &TXmlIniFile::getMyRootHash(
    const void *owner, const QString &ownerClassName, const QString &name)
{
    TXmlIniFile *file = checkedInstance(QStringLiteral("getMyRootHash"));
    if (!owner)
        throw ESouteigai(kClass, QStringLiteral("キーとなるオブジェクトが nil です。"),
            QStringLiteral("getMyRootHash"));
    bool registered = false;
    // Owners are matched on the exact name, while sections match names without regard to case; the
    // same owner asking again is allowed and is not registered twice.
    for (const auto &[key, who] : file->fOwners) {
        if (key != name)
            continue;
        if (who.first != owner)
            throw ESouteigai(kClass, { fmtArg(ownerClassName), fmtArg(name), fmtArg(who.second) },
                QStringLiteral("%sがアクセスしようとしたiniFileのキー(%s)は既にオブジェクト(%s)で使"
                               "われています。"),
                QStringLiteral("getMyRootHash"));
        registered = true;
    }
    if (!registered)
        file->fOwners.push_back({ name, { owner, ownerClassName } });
    TIniHash &section = file->fRoot.section(name);
    section.clearParent();
    return section;
}

TIniHash &TXmlIniFile::root()
{
    return checkedInstance(QStringLiteral("root"))->fRoot;
}

TIniHash &TXmlIniFile::formPositionAndSize(const QString &key)
{
    // Two levels, formPositionAndSize and then the window's key; no owner is registered, so any
    // caller may use any key.
    return checkedInstance(QStringLiteral("readFormPos"))
        ->fRoot.section(QStringLiteral("formPositionAndSize"))
        .section(key);
}

bool TWindowPlacement::isReachable(const QRect &r, const QList<QRect> &workAreas, int captionHeight)
{
    // Example: with left 100, width 800 and a caption height of 30, the probe points are (180, top
    // + 15) and (820, top + 15).
    const int y = r.top() + captionHeight / 2;
    const QPoint left(r.left() + 80, y), right(r.left() + r.width() - 80, y);
    for (const QRect &area : workAreas)
        if (area.contains(left) || area.contains(right))
            return true;
    return false;
}

QRect TWindowPlacement::bounds(
    const TIniHash &key, const QList<QRect> &workAreas, int captionHeight)
{
    int width = key.readInteger(QStringLiteral("width"), 640, 1, TWindowPlacement::kMaxCoordinate);
    int height
        = key.readInteger(QStringLiteral("height"), 480, 1, TWindowPlacement::kMaxCoordinate);
    // The largest width and height over all work areas, possibly taken from different monitors;
    // both stay 0 when there are no work areas.
    int widest = 0, tallest = 0;
    for (const QRect &area : workAreas) {
        widest = std::max(widest, area.width());
        tallest = std::max(tallest, area.height());
    }
    // Example: a saved width of 3000 with a widest area of 1920 becomes 1910; with no work areas
    // the saved size is kept.
    if (widest > 0 && widest < width)
        width = widest - 10;
    if (tallest > 0 && tallest < height)
        height = tallest - 10;
    const QRect saved(key.readInteger(QStringLiteral("left"), 0, -TWindowPlacement::kMaxCoordinate,
                          TWindowPlacement::kMaxCoordinate),
        key.readInteger(QStringLiteral("top"), 0, -TWindowPlacement::kMaxCoordinate,
            TWindowPlacement::kMaxCoordinate),
        width, height);
    if (workAreas.isEmpty() || isReachable(saved, workAreas, captionHeight))
        return saved;
    // Saved on a monitor that is gone: back on the primary one.
    return QRect(workAreas.first().topLeft(), saved.size());
}

void TWindowPlacement::writeMainWindow(TIniHash &key, TWindowState state, const QRect &bounds)
{
    key.writeWindowState(QStringLiteral("windowState"), state);
    // Left, top and width carry no line break, so the four coordinates share one line in the file,
    // ending after height.
    key.writeInteger(QStringLiteral("left"), bounds.left(), false);
    key.writeInteger(QStringLiteral("top"), bounds.top(), false);
    key.writeInteger(QStringLiteral("width"), bounds.width(), false);
    key.writeInteger(QStringLiteral("height"), bounds.height());
}

} // namespace zarno
