/*
 * Keeps recovery copies of the edited document in a folder of its own under a root, named by a
 * fresh UUID and locked for the program's life. Edits schedule a copy: the first unsaved edit
 * starts the editing interval, and a structural edit writes at once unless the structural interval
 * has not passed since the last copy. A copy is captured in time-limited steps on the calling
 * thread and then written by a single background thread; the copy count and last error are shared
 * with it under a mutex. At start, other programs' unlocked folders are offered as orphans, newest
 * first, then adopted or moved into "discarded" or "damaged", which are purged after a number of
 * days.
 */
#include "app/logic/autosave.h"

#include "core/exceptions.h"
#include "persist/zarnofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace zarno {

namespace {

// Names of the document copy, the original file name and the lock inside each recovery folder.
const QString kCopyName = QStringLiteral("document.znt");
const QString kOriginName = QStringLiteral("origin.txt");
const QString kLockName = QStringLiteral("lock");

// The default time source for fClock; all intervals and markers use fClock, not this function
// directly.
qint64 wallClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Moves a whole folder; rename first, copying file by file only across
// file systems.
bool moveFolder(const QString &from, const QString &to)
{
    // A rename is tried first; it fails across file systems, and the fallback copies only
    // top-level files before deleting the source.
    if (QDir().rename(from, to))
        return true;
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &f : source.entryInfoList(QDir::Files | QDir::Hidden))
        if (!QFile::copy(f.absoluteFilePath(), QDir(to).filePath(f.fileName())))
            return false;
    return source.removeRecursively();
}

} // namespace

TAutosave::TAutosave(QString root)
    : fRoot(std::move(root))
    , fClock(wallClock)
{
    fTimer.setSingleShot(true);
    fTimer.setTimerType(Qt::PreciseTimer); // what is said to be due is due
    // The timers are their own connection context, so their callbacks are tied to the timers'
    // lifetime.
    QObject::connect(&fTimer, &QTimer::timeout, &fTimer, [this] { intervalPassed(); });
    fStepTimer.setSingleShot(true);
    QObject::connect(&fStepTimer, &QTimer::timeout, &fStepTimer, [this] { stepSnapshot(); });
}

void TAutosave::setDocument(TZarnofile *document)
{
    // A half-taken snapshot belongs to the old document and must not be finished against the new
    // one.
    if (document != fDocument) {
        fSnapshot.reset(); // of the document that goes
        fStepTimer.stop();
    }
    fDocument = document;
}

TAutosave::~TAutosave()
{
    // The writer thread uses this object's members, so it is joined before anything else is torn
    // down.
    waitForWriter();
    if (fOwnFolder.isEmpty())
        return;
    // The lock is released before the folder may be removed with it.
    fLock.reset();
    // A copy still here holds work the user never gave up (a close the user
    // confirmed took it away): the next start offers it. Without one the
    // folder has nothing to keep.
    if (!QFileInfo::exists(ownCopyPath()))
        QDir(fOwnFolder).removeRecursively();
}

QString TAutosave::defaultRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("recovery"));
}

bool TAutosave::start()
{
    if (!fOwnFolder.isEmpty())
        return true;
    // A new UUID per run keeps each program's folder separate from every other.
    const QString folder = QDir(fRoot).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder))
        return false;
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    // Because its age never makes the lock stale, only a dead owner lets another process take it.
    lock->setStaleLockTime(0); // held for the program's whole life
    // If the lock cannot be taken at once, the new folder is removed and autosave stays off.
    if (!lock->tryLock(0)) {
        QDir(folder).removeRecursively();
        return false;
    }
    fLock = std::move(lock);
    fOwnFolder = folder;
    return true;
}

QString TAutosave::ownCopyPath() const
{
    return fOwnFolder.isEmpty() ? QString() : QDir(fOwnFolder).filePath(kCopyName);
}

void TAutosave::edited(bool structural)
{
    if (fOwnFolder.isEmpty() || !fDocument || !fDocument->isChanged())
        return;
    // The interval is started only by the first edit after a copy; later edits do not push it
    // back, so a copy follows that first edit after the interval.
    if (!fDue) {
        fDue = true;
        fTimer.start(int(kEditingIntervalMs));
    }
    if (!structural)
        return;
    // With no copy yet, the whole interval counts as passed, so the first structural edit writes
    // at once.
    const qint64 sinceCopy = fLastCopyAt < 0 ? kStructuralIntervalMs : fClock() - fLastCopyAt;
    if (sinceCopy >= kStructuralIntervalMs) {
        writeNow();
        return;
    }
    // Too soon after the last copy: this one comes when the 10 s are over,
    // not a minute later.
    const qint64 wait = kStructuralIntervalMs - sinceCopy;
    if (fTimer.remainingTime() < 0 || fTimer.remainingTime() > wait)
        fTimer.start(int(wait));
}

void TAutosave::intervalPassed()
{
    // The document may have been saved since the timer was set; then nothing is written.
    if (fDue && fDocument && fDocument->isChanged())
        writeNow();
}

void TAutosave::writeNow()
{
    fDue = false;
    fTimer.stop();
    fLastCopyAt = fClock();
    // The original name is taken when the snapshot starts, for the writer thread to store with the
    // copy.
    fSnapshotOrigin = fDocument->hasFile() ? fDocument->documentFileName() : QString();
    fSnapshot = std::make_unique<TSteppedSnapshot>(*fDocument);
    stepSnapshot();
}

// A snapshot still being stepped is dropped and the copy is tried again after kRetryMs.
void TAutosave::interrupt()
{
    if (!fSnapshot)
        return;
    fSnapshot.reset();
    fStepTimer.stop();
    fDue = true;
    fTimer.start(kRetryMs);
}

bool TAutosave::stepSnapshot()
{
    if (!fSnapshot)
        return false;
    bool complete;
    if (fStepBudgetMs <= 0) {
        // No budget: the predicate always allows the next shape, so the snapshot completes in this
        // call.
        complete = fSnapshot->step([] { return true; });
    } else {
        QElapsedTimer elapsed;
        elapsed.start();
        int n = 0;
        // The clock is read every 16 shapes: a shape takes microseconds.
        complete
            = fSnapshot->step([&] { return ++n % 16 != 0 || !elapsed.hasExpired(fStepBudgetMs); });
    }
    if (!complete) {
        fStepTimer.start(0); // the rest after the window had its turn
        return false;
    }
    TDocumentWriter::Snapshot snapshot = fSnapshot->take();
    fSnapshot.reset();
    const QString origin = fSnapshotOrigin;
    const QString folder = fOwnFolder;
    // Only one writer runs at a time; the previous one is joined before the next starts.
    waitForWriter();
    // Snapshot, name and folder are moved or copied into the thread, so only fCopies and
    // fWriteError are shared, under fMutex.
    fWriter = std::thread([this, snapshot = std::move(snapshot), origin, folder]() mutable {
        const QString error = writeCopy(std::move(snapshot), origin, folder);
        const std::lock_guard<std::mutex> guard(fMutex);
        if (error.isEmpty())
            ++fCopies;
        else
            fWriteError = error;
    });
    return true;
}

QString TAutosave::writeCopy(
    TDocumentWriter::Snapshot snapshot, const QString &origin, const QString &folder)
{
    try {
        // The name first: a copy is never found beside another one's name.
        QSaveFile name(QDir(folder).filePath(kOriginName));
        // QSaveFile replaces the file only on commit, so a failed write leaves the previous name
        // file in place.
        if (!name.open(QIODevice::WriteOnly) || name.write(origin.toUtf8()) < 0 || !name.commit())
            return QStringLiteral("復元用のコピー(%1)を保存できませんでした。")
                .arg(QDir(folder).filePath(kOriginName));
        TDocumentWriter::writeSnapshot(std::move(snapshot), QDir(folder).filePath(kCopyName));
    } catch (const EZarnoBase &e) {
        return e.message();
    } catch (const std::exception &) {
        return QStringLiteral("復元用のコピーを保存できませんでした。");
    }
    return QString();
}

// Runs synchronously on the caller's thread and drops any pending step or timer first; every
// exception is swallowed, as noexcept requires.
void TAutosave::writeFinalCopy() noexcept
{
    try {
        fSnapshot.reset();
        fStepTimer.stop();
        fTimer.stop();
        fDue = false;
        waitForWriter();
        if (fOwnFolder.isEmpty() || !fDocument || !fDocument->isChanged())
            return;
        const QString origin = fDocument->hasFile() ? fDocument->documentFileName() : QString();
        if (writeCopy(TDocumentWriter::snapshot(*fDocument), origin, fOwnFolder).isEmpty()) {
            const std::lock_guard<std::mutex> guard(fMutex);
            ++fCopies;
        }
    } catch (...) {
        // The copy taken before stays; nothing more can be done here.
    }
}

void TAutosave::waitForWriter()
{
    if (fWriter.joinable())
        fWriter.join();
}

// After a save there is nothing to recover, so the copy and its name are deleted; resetting
// fLastCopyAt lets the next structural edit write at once.
void TAutosave::documentClean()
{
    fSnapshot.reset();
    fStepTimer.stop();
    fDue = false;
    fTimer.stop();
    fLastCopyAt = -1;
    waitForWriter();
    if (fOwnFolder.isEmpty())
        return;
    QFile::remove(QDir(fOwnFolder).filePath(kCopyName));
    QFile::remove(QDir(fOwnFolder).filePath(kOriginName));
}

int TAutosave::copiesWritten() const
{
    const std::lock_guard<std::mutex> guard(fMutex);
    return fCopies;
}

QString TAutosave::takeWriteError()
{
    const std::lock_guard<std::mutex> guard(fMutex);
    // The error is handed over once and cleared, so it is reported only once.
    return std::exchange(fWriteError, QString());
}

QList<TRecoveryCopy> TAutosave::orphans()
{
    QList<TRecoveryCopy> found;
    const QDir root(fRoot);
    for (const QFileInfo &f : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = f.absoluteFilePath();
        // The own folder and the two set-aside folders are never offered.
        if (folder == QFileInfo(fOwnFolder).absoluteFilePath()
            || f.fileName() == QStringLiteral("discarded")
            || f.fileName() == QStringLiteral("damaged"))
            continue;
        const QString copyPath = QDir(folder).filePath(kCopyName);
        // A lock that can be taken belongs to nobody running now; Qt sees
        // a lock of a process that no longer exists as stale.
        QLockFile lock(QDir(folder).filePath(kLockName));
        if (!lock.tryLock(0))
            continue;
        // The lock was only a test of ownership and is released at once.
        lock.unlock();
        if (!QFileInfo::exists(copyPath)) {
            // A program that ended without unsaved work: nothing to offer.
            QDir(folder).removeRecursively();
            continue;
        }
        TRecoveryCopy copy;
        copy.folder = folder;
        copy.documentPath = copyPath;
        QFile origin(QDir(folder).filePath(kOriginName));
        if (origin.open(QIODevice::ReadOnly))
            copy.originalName = QString::fromUtf8(origin.read(4096));
        copy.written = QFileInfo(copyPath).lastModified();
        found.append(copy);
    }
    // Sorted newest first by the copy file's modification time.
    std::sort(found.begin(), found.end(),
        [](const TRecoveryCopy &a, const TRecoveryCopy &b) { return a.written > b.written; });
    return found;
}

void TAutosave::adopt(const TRecoveryCopy &copy)
{
    if (fOwnFolder.isEmpty())
        return;
    waitForWriter();
    // The copy and its name replace this program's own files, so the adopted work continues under
    // its lock.
    for (const QString &name : { kCopyName, kOriginName }) {
        const QString target = QDir(fOwnFolder).filePath(name);
        QFile::remove(target);
        QFile::rename(QDir(copy.folder).filePath(name), target);
    }
    QDir(copy.folder).removeRecursively();
    // The structural interval now counts from the adoption.
    fLastCopyAt = fClock();
}

void TAutosave::moveAside(const TRecoveryCopy &copy, const QString &into)
{
    const QString target
        = QDir(QDir(fRoot).filePath(into)).filePath(QFileInfo(copy.folder).fileName());
    QDir().mkpath(QDir(fRoot).filePath(into));
    // The lock is removed first so the moved folder carries no lock file.
    QFile::remove(QDir(copy.folder).filePath(kLockName));
    if (!moveFolder(copy.folder, target))
        QDir(copy.folder).removeRecursively(); // never offered again either way
    // The folder's time is when it was set aside: what the 7 days count from.
    QFile marker(QDir(target).filePath(QStringLiteral("set-aside")));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(QByteArray::number(fClock()));
    purgeDiscarded();
}

void TAutosave::purgeDiscarded()
{
    // Days are turned into milliseconds: 7 days give 604 800 000 ms.
    const qint64 keepMs = kDiscardedKeepDays * 24 * 3600 * 1000;
    for (const QString &kind : { QStringLiteral("discarded"), QStringLiteral("damaged") }) {
        const QDir dir(QDir(fRoot).filePath(kind));
        for (const QFileInfo &f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile marker(QDir(f.absoluteFilePath()).filePath(QStringLiteral("set-aside")));
            qint64 at = -1;
            if (marker.open(QIODevice::ReadOnly))
                at = marker.readAll().toLongLong();
            // A missing, unreadable or non-positive marker falls back to the folder's modification
            // time.
            if (at <= 0)
                at = f.lastModified().toMSecsSinceEpoch();
            if (fClock() - at > keepMs)
                QDir(f.absoluteFilePath()).removeRecursively();
        }
    }
}

} // namespace zarno
