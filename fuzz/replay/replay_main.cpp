// Runs a fuzz target's function once on each file of the folders (or files)
// given, in name order, without fuzzing: the test tree replays every
// committed corpus and every input that once broke a target this way.
// --limit N replays at most N files of each folder (the first by name).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

bool replay(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "replaying %s (%lld bytes)\n", qPrintable(path),
        static_cast<long long>(bytes.size()));
    LLVMFuzzerTestOneInput(
        reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    long limit = -1;
    int files = 0;
    bool ok = true;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--limit") && i + 1 < argc) {
            limit = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        const QFileInfo info(arg);
        if (!info.isDir()) {
            ok = replay(arg) && ok;
            ++files;
            continue;
        }
        const QStringList names = QDir(arg).entryList(QDir::Files, QDir::Name);
        long taken = 0;
        for (const QString &name : names) {
            if (limit >= 0 && taken >= limit)
                break;
            ok = replay(QDir(arg).filePath(name)) && ok;
            ++files;
            ++taken;
        }
    }
    std::fprintf(stderr, "replayed %d inputs in %.1f s\n", files, timer.elapsed() / 1000.0);
    if (files == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    return ok ? 0 : 1;
}
