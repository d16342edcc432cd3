/*
 * Converts text to and from the escaped form used inside elements of the tagged text files, and
 * builds the messages that report file positions and unreadable files. escape() writes "&", "<"
 * and ">" as entities, an empty text as "&null" and each character standsAsItIs() rejects as a
 * decimal reference, and unescape() turns exactly those forms back.
 */
#include "persist/xmltext.h"

#include "core/safeformat.h"

namespace zarno {

QString TXmlText::escape(const QString &text)
{
    // A text that is literally "&null" escapes to "&amp;null", so it cannot be confused with the
    // empty marker.
    if (text.isEmpty())
        return QStringLiteral("&null");
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        default:
            // Line ends and tabs (a value is cut into lines and laid out
            // with tabs) and the other control characters, which the reader
            // refuses as damage: a label or a formula can still hold one
            // (typed, pasted).
            if (!standsAsItIs(c.unicode())) {
                // A tab (9) becomes "&#9;", and the largest escaped control character, 0x9F,
                // becomes "&#159;", so no reference needs more than three digits.
                out += QStringLiteral("&#") + QString::number(c.unicode()) + QLatin1Char(';');
            } else {
                out += c;
            }
        }
    }
    return out;
}

QString TXmlText::unescape(QStringView text)
{
    if (text == u"&null")
        return QString();
    // Without an "&" there is nothing to turn back, so the text is copied as it is.
    if (!text.contains(u'&'))
        return text.toString();
    static const struct
    {
        const char *entity;
        char c;
    } entities[] = { { "&gt;", '>' }, { "&lt;", '<' }, { "&amp;", '&' } };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('&')) {
            // "&#N;" for a character escape() writes as its number; any other
            // number stays as it stands, as it always has.
            if (i + 3 < text.size() && text[i + 1] == QLatin1Char('#')) {
                qsizetype j = i + 2;
                int value = 0;
                while (
                    j < text.size() && j < i + 5 && text[j].isDigit() && text[j].unicode() < 0x80) {
                    value = value * 10 + (text[j].unicode() - u'0');
                    ++j;
                }
                // A reference of more than one digit must not start with "0": "&#10;" gives a line
                // feed, while "&#010;" stays as text, as does "&#65;", whose value is no control
                // character.
                const bool written = j == i + 3 || text[i + 2] != QLatin1Char('0');
                if (j > i + 2 && written && j < text.size() && text[j] == QLatin1Char(';')
                    && (value < 0x20 || (value >= 0x7F && value <= 0x9F))) {
                    out += QChar(char16_t(value));
                    i = j + 1;
                    continue;
                }
            }
            bool matched = false;
            for (const auto &e : entities) {
                const QLatin1StringView entity(e.entity);
                // Entities are matched as a prefix at the current position; an "&" that starts
                // none of them is copied as it is.
                if (text.sliced(i).startsWith(entity)) {
                    out += QLatin1Char(e.c);
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out += text[i++];
    }
    return out;
}

QString TXmlText::position(int line, int column, qint64 byteOffset)
{
    QString hex = QString::number(byteOffset, 16).toUpper();
    // Offsets below 0x1000 are padded to four hex digits; longer ones keep all their digits.
    if (hex.size() < 4)
        hex = hex.rightJustified(4, QLatin1Char('0'));
    return safeFormat(QStringLiteral("%d行%d文字目,ファイル先頭から%sbytes目"),
        { fmtArg(line), fmtArg(column), fmtArg(hex) });
}

QString TXmlText::damagedFileMessage(const QString &fileName)
{
    return safeFormat(QStringLiteral("ファイル %s が\r\n破損しているため, 開くことができません。"),
        { fmtArg(fileName) });
}

QString TXmlText::cannotOpenMessage(const QString &fileName)
{
    return safeFormat(QStringLiteral("ファイル(%s)を開くことができません。"), { fmtArg(fileName) });
}

} // namespace zarno
