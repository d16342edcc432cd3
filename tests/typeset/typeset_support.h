#pragma once

#include "formula/formula_test_support.h"
#include "platform/fontcatalog.h"
#include "platform/qtfontcatalog.h"
#include "typeset/typesetting.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QtEndian>
#include <map>

namespace zarno::test {

// One character of a TFM file, in units of the design size.
struct TfmChar
{
    double width, height, depth;
};

// The TFM file texlive-base has for a font of the typesetting.
inline QString tfmFile(const QString &font)
{
    const QString dir = font.startsWith(QLatin1String("ms"))
        ? QStringLiteral("/usr/share/texlive/texmf-dist/fonts/tfm/public/amsfonts/symbols/")
        : QStringLiteral("/usr/share/texlive/texmf-dist/fonts/tfm/public/cm/");
    return dir + font + QStringLiteral(".tfm");
}

// The characters of a TFM file by TeX position, read the plain way: header
// lengths, char_info words, then the width, height and depth arrays.
inline std::map<int, TfmChar> readTfm(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const auto half = [&](int i) { return int(qFromBigEndian<quint16>(p + 2 * i)); };
    const int lh = half(1), bc = half(2), ec = half(3), nw = half(4), nh = half(5);
    const int charBase = 24 + 4 * lh;
    const int widthBase = charBase + 4 * (ec - bc + 1);
    const int heightBase = widthBase + 4 * nw;
    const int depthBase = heightBase + 4 * nh;
    const auto fix = [&](int base, int i) {
        return qFromBigEndian<qint32>(p + base + 4 * i) / double(1 << 20);
    };
    std::map<int, TfmChar> chars;
    for (int c = bc; c <= ec; ++c) {
        const uchar *info = p + charBase + 4 * (c - bc);
        if (info[0] == 0)
            continue;
        chars[c] = { fix(widthBase, info[0]), fix(heightBase, info[1] >> 4),
            fix(depthBase, info[1] & 0x0F) };
    }
    return chars;
}

// The code a TeX position has in the TrueType renderings.
inline char16_t codeOfPosition(int position)
{
    if (position <= 9)
        return char16_t(161 + position);
    if (position <= 32)
        return char16_t(173 + position - 10);
    if (position == 127)
        return 196;
    return char16_t(position);
}

// The TeX position of a code of the TrueType renderings.
inline int positionOfCode(int code)
{
    if (code >= 161 && code <= 170)
        return code - 161;
    if (code >= 173 && code <= 195)
        return code - 173 + 10;
    if (code == 196)
        return 127;
    return code;
}

// Typesetting set up from the fonts the platform has, as the program does.
inline void useInstalledFonts()
{
    initializeTypesetting(TQtFontCatalog::instance());
}

// The platform's fonts with some of them taken away.
class HidingCatalog : public TFontCatalog
{
public:
    HidingCatalog(const TFontCatalog &base, const QStringList &hidden)
        : fBase(base)
        , fHidden(hidden.begin(), hidden.end())
    { }
    bool isInstalled(const QString &name) const override
    {
        return !fHidden.contains(name) && fBase.isInstalled(name);
    }
    QString familyFor(const QString &name) const override
    {
        return fHidden.contains(name) ? QString() : fBase.familyFor(name);
    }

private:
    const TFontCatalog &fBase;
    QSet<QString> fHidden;
};

} // namespace zarno::test
