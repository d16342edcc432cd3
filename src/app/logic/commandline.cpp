/*
 * Turns the program's argument list into what to do at start: the name of a document to open,
 * whether to print the usage text, or a window-less export request. Each function reads the list
 * as `QCoreApplication::arguments()` gives it and skips index 0, the program's name.
 * `TExportRequest::parse` fills the request and, on any bad argument, returns nothing with a
 * message in `error`.
 */
#include "app/logic/commandline.h"

#include <QFileInfo>
#include <QUrl>

namespace zarno {

QString TCommandLine::documentPath(const QStringList &arguments)
{
    // Once "--" has been seen, arguments starting with '-' count as names too.
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // Empty arguments are never names, so an empty `path` below can only come from a "file:"
        // URL with no local file.
        if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
            continue;
        const QString path = argument.startsWith(QStringLiteral("file:"))
            ? QUrl(argument).toLocalFile()
            : argument;
        // Relative names are resolved against the current folder here, so another instance can
        // open the same file.
        if (!path.isEmpty())
            return QFileInfo(path).absoluteFilePath();
    }
    return QString();
}

// Stops at "--", so `zarno -- --help` opens a file named "--help" instead of printing usage.
bool TCommandLine::isHelpRequested(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--"))
            return false; // what follows are file names
        if (arguments[i] == QStringLiteral("--help") || arguments[i] == QStringLiteral("-h"))
            return true;
    }
    return false;
}

QString TCommandLine::usage()
{
    return QStringLiteral(
        "使い方: zarno [文書.znt]\n"
        "        zarno --export 入力.znt 出力.{jpg,emf,svg,pdf,png} [--width-mm N | --unit-mm N]\n"
        "              [--text resize|display]\n"
        "\n"
        "  文書.znt             開く文書 (起動中の zarno があれば、そちらで開きます)\n"
        "  --export             ウィンドウを開かずに、文書を画像に書き出します\n"
        "  --width-mm N         画像の幅を N mm にします (30〜500)\n"
        "  --unit-mm N          x 方向の 1 単位を N mm にします\n"
        "  --text resize        文字を画像の大きさに合わせて拡大縮小します\n"
        "  --text display       文字を画面と同じ大きさにします\n"
        "  --measure-startup    起動から画面が表示されるまでの時間を表示して終了します\n"
        "  --version            版を表示して終了します\n"
        "  -h, --help           この説明を表示して終了します\n"
        "\n"
        "詳しくは man zarno を見てください。");
}

bool TExportRequest::isRequested(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--export"));
}

QString TExportRequest::usage()
{
    return QStringLiteral(
        "使い方: zarno --export 入力.znt 出力.{jpg,emf,svg,pdf,png} [--width-mm N | --unit-mm N] "
        "[--text resize|display]");
}

// Example: {"zarno", "--export", "a.znt", "b.png", "--width-mm", "80"} gives input "a.znt", output
// "b.png" and widthMm 80, leaving unitMm and textResizes unset.
std::optional<TExportRequest> TExportRequest::parse(const QStringList &arguments, QString &error)
{
    TExportRequest request;
    QStringList names;
    // Reads the value after option i into `into` and advances i past it; a missing value, a
    // non-number or one ≤ 0 fails.
    auto number = [&](qsizetype &i, std::optional<int> &into) {
        bool ok = false;
        const int v = i + 1 < arguments.size() ? arguments[i + 1].toInt(&ok) : 0;
        if (!ok || v <= 0) {
            error = arguments[i] + QStringLiteral(" には正の整数 (mm) を指定してください。");
            return false;
        }
        into = v;
        ++i;
        return true;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QStringLiteral("--export"))
            continue;
        if (a == QStringLiteral("--width-mm")) {
            if (!number(i, request.widthMm))
                return std::nullopt;
        } else if (a == QStringLiteral("--unit-mm")) {
            if (!number(i, request.unitMm))
                return std::nullopt;
        } else if (a == QStringLiteral("--text")) {
            const QString v = i + 1 < arguments.size() ? arguments[i + 1] : QString();
            if (v != QStringLiteral("resize") && v != QStringLiteral("display")) {
                error = QStringLiteral("--text には resize か display を指定してください。");
                return std::nullopt;
            }
            request.textResizes = v == QStringLiteral("resize");
            ++i;
        } else if (a.startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("知らないオプションです: ") + a;
            return std::nullopt;
        } else {
            names << a;
        }
    }
    if (request.widthMm && request.unitMm) {
        error = QStringLiteral("--width-mm と --unit-mm は同時に指定できません。");
        return std::nullopt;
    }
    // Exactly two names: the first is the input and the second the output.
    if (names.size() != 2) {
        error = QStringLiteral("入力ファイルと出力ファイルを1つずつ指定してください。");
        return std::nullopt;
    }
    request.input = names[0];
    request.output = names[1];
    return request;
}

} // namespace zarno
