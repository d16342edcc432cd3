/*
 * Converts program texts into bool, int and double, and throws EMyException with the rejected text
 * and the method name when a text does not convert. Also offers 1-based string helpers, a matcher
 * that picks out the one file with a given extension, and paths built from the running program's
 * location. str2dint and isIntegerString share one strict digit scanner, so they accept exactly
 * the same texts. Nothing here keeps state between calls.
 */
#include "core/commonprocs.h"

#include "core/exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace zarno {

namespace {

// The message template's two %s take the kind of value and the rejected text, in that order.
[[noreturn]] void conversionError(const QString &what, const QString &text, const QString &method)
{
    throw EMyException(QStringLiteral("TCommonProcs"), { fmtArg(what), fmtArg(text) },
        QStringLiteral("%sに変換できない文字列(%s)です。"), method);
}

// Leaves out unchanged on any failure, and refuses an empty text or a lone sign.
bool parseInt(const QString &text, int &out)
{
    // Decimal digits with an optional sign; nothing else, not even blanks.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return false;
    // The value is built as a magnitude in 64 bits and the sign is applied at the end.
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // Stops once the magnitude passes INT_MAX + 1, the largest a negative int can have, so
        // long digit strings cannot overflow the accumulator.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    // "-2147483648" reaches 2147483648, is negated and fits, while "2147483648" gets through the
    // loop and is refused here.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    out = int(v);
    return true;
}

} // namespace

bool TCommonProcs::str2bool(const QString &text)
{
    // Only the exact lower-case words are accepted, so "True" or " true" throws.
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    conversionError(QStringLiteral("論理値"), text, QStringLiteral("str2bool"));
}

int TCommonProcs::str2dint(const QString &text)
{
    int v = 0;
    if (!parseInt(text, v))
        conversionError(QStringLiteral("整数"), text, QStringLiteral("str2dint"));
    return v;
}

double TCommonProcs::str2double(const QString &text)
{
    // Decimal point and exponent form; infinities and NaN are not numbers a
    // user or a file can give.
    bool ok = false;
    // Unlike the integer parsers, surrounding blanks are dropped here, but the error still quotes
    // the text as it was given.
    const QString t = text.trimmed();
    double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || t.contains(QLatin1Char(',')))
        conversionError(QStringLiteral("実数"), text, QStringLiteral("str2double"));
    return v;
}

bool TCommonProcs::isIntegerString(const QString &text)
{
    int v = 0;
    return parseInt(text, v);
}

QString TCommonProcs::getAccelerator(const QString &caption)
{
    // Only the last four characters count, and the third may be any character: "File(&F)" gives
    // "(&F)".
    if (caption.size() >= 4) {
        const QString tail = caption.right(4);
        if (tail[0] == QLatin1Char('(') && tail[1] == QLatin1Char('&')
            && tail[3] == QLatin1Char(')'))
            return tail;
    }
    throw ESouteigai(QStringLiteral("TCommonProcs"), { fmtArg(caption) },
        QStringLiteral("キャプション(%s)はアクセラレータキーをもっていません。"),
        QStringLiteral("getAccelerator"));
}

QString TCommonProcs::leftStr(const QString &text, int n)
{
    // A zero or negative count gives an empty string, not the whole text that Qt's left returns
    // for a negative n.
    return n <= 0 ? QString() : text.left(n);
}

QString TCommonProcs::rightStr(const QString &text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

QString TCommonProcs::midStr(const QString &text, int from)
{
    // from is 1-based and is raised to 1 when smaller; at most 1000 characters come back, so
    // midStr("abcdef", 3) gives "cdef".
    if (from < 1)
        from = 1;
    return text.mid(from - 1, 1000);
}

QString TCommonProcs::repeatStr(const QString &text, int n)
{
    return n <= 0 ? QString() : text.repeated(n);
}

int TCommonProcs::firstPosOfAny(const QString &chars, const QString &text)
{
    // Returns the 1-based position of the first character of text that is also in chars, or 0:
    // "a,b" searched for ",;" gives 2.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars.contains(text[i]))
            return int(i + 1);
    return 0;
}

int TCommonProcs::lastPos(const QString &sub, const QString &text)
{
    if (sub.isEmpty())
        return 0;
    // lastIndexOf gives -1 when sub is absent, so adding 1 makes 0 mean not found.
    return int(text.lastIndexOf(sub) + 1);
}

int TCommonProcs::countOf(const QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return 0;
    // Only the first 1000 characters are searched, and Qt counts occurrences that overlap, so
    // "aaa" holds "aa" twice.
    return int(text.left(1000).count(sub));
}

bool TCommonProcs::isAllSpaces(const QString &text)
{
    // Only the space character counts: an empty text gives true, and a tab gives false.
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

int TCommonProcs::gcd(int a, int b)
{
    // Euclid's remainder loop: gcd(12, 18) steps through (18, 12), (12, 6) and (6, 0) and returns
    // 6; gcd(0, 0) returns 0.
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

QString TCommonProcs::replaceInOrder(
    QString text, std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // Each pair works on the output of the earlier pairs, so the order of the pairs decides the
    // result.
    for (const auto &[from, to] : pairs)
        text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    return text;
}

bool TCommonProcs::pointInRect(const QRect &rect, int x, int y)
{
    // The rectangle's corners are both inside: QRect(QPoint(l, t), QPoint(r, b)).
    return rect.left() <= x && x <= rect.right() && rect.top() <= y && y <= rect.bottom();
}

TResult_GetOnlyOneMatchedFile TCommonProcs::oneMatchedFile(
    const QString &extension, const QStringList &fileList)
{
    TResult_GetOnlyOneMatchedFile result;
    for (const QString &path : fileList) {
        const QFileInfo info(path);
        // Directories are skipped, and every other path is judged by its name alone.
        if (info.isDir())
            continue;
        // The extension is a dot plus the text after the last dot, compared case-sensitively:
        // "a.b.znt" gives ".znt", and a name with no dot gives an empty extension.
        const QString suffix = info.fileName().contains(QLatin1Char('.'))
            ? QLatin1Char('.') + info.suffix()
            : QString();
        if (suffix != extension)
            continue;
        if (result.state == TMatchedFileState::None) {
            result.state = TMatchedFileState::One;
            result.fileName = path;
        } else {
            // The second match drops the name, and any later match leaves the state at Several.
            result.state = TMatchedFileState::Several;
            result.fileName.clear();
        }
    }
    return result;
}

QString TSystemConst::settingsBasePath()
{
    const QFileInfo info(QCoreApplication::applicationFilePath());
    // completeBaseName drops only the last suffix, so the result is the program's folder joined
    // with its file name minus that suffix.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
}

QString TSystemConst::programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QStringList TSystemConst::manualPlaces(const QString &programDir)
{
    const QString name = QStringLiteral("zarno_manual.pdf");
    return { QDir::cleanPath(programDir + QLatin1Char('/') + name),
        QDir::cleanPath(programDir + QStringLiteral("/../share/doc/zarno/") + name) };
}

QString TSystemConst::manualPath(const QString &programDir)
{
    // Tries the places in the order manualPlaces gives them and returns the first one that is an
    // existing regular file.
    for (const QString &place : manualPlaces(programDir))
        if (QFileInfo(place).isFile())
            return place;
    return QString();
}

} // namespace zarno
