// The Computer Modern and AMS symbol font renderings built at set-up, the
// metric tables taken from the TFM files, font sizes, the font manager and
// measuring.
#include "core/exceptions.h"
#include "platform/bitmap.h"
#include "platform/qtfontcatalog.h"
#include "support/recording_canvas.h"
#include "typeset/fontinfo.h"
#include "typeset/fontmanage.h"
#include "typeset/typeset_support.h"

#include <QDir>
#include <QFileInfo>
#include <QRawFont>
#include <gtest/gtest.h>
#include <map>

using namespace zarno;
using zarno::test::HidingCatalog;
using zarno::test::positionOfCode;
using zarno::test::readTfm;
using zarno::test::RecordingCanvas;
using zarno::test::TfmChar;

namespace {

// Checks each folder the catalog lists, in order, for name.ttf and returns the first absolute path
// found. An empty string means no folder holds that file.
QString fontFile(const QString &name)
{
    for (const QString &folder : TQtFontCatalog::fontFolders()) {
        const QFileInfo info(QDir(folder), name + QStringLiteral(".ttf"));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}

// Puts the installed-font catalog back before and after each test, so a test that initialises
// typesetting with hidden fonts does not affect the next one.
class Typesetting : public ::testing::Test
{
protected:
    void SetUp() override { test::useInstalledFonts(); }
    void TearDown() override { test::useInstalledFonts(); }
};

} // namespace

// For each TFM table, the built font file must exist and be installed under its own name as
// family. Every non-empty code must map to one non-zero glyph whose design advance at 1000 units
// matches the TFM width in em. The tolerance is 1 % of the width or half a unit, whichever is
// larger. For example, a width of 0.75 em expects 750 units within 7.5.
TEST(FontFiles, EveryCodeOfEveryFontHasAGlyphAsWideAsItsTfmWidth)
{
    const TQtFontCatalog &catalog = TQtFontCatalog::instance();
    for (const TTfmTable &table : kTfmTables) {
        const QString name = QString::fromLatin1(table.name);
        const QString file = fontFile(name);
        ASSERT_FALSE(file.isEmpty()) << name.toStdString() << ": run scripts/build-fonts";
        EXPECT_TRUE(catalog.isInstalled(name)) << name.toStdString();
        EXPECT_EQ(catalog.familyFor(name), name);
        // No hinting, with design metrics below, keeps the advances unrounded so they can be
        // compared with TFM fractions.
        const QRawFont raw(file, 1000, QFont::PreferNoHinting);
        ASSERT_TRUE(raw.isValid()) << name.toStdString();
        EXPECT_EQ(raw.familyName(), name);
        for (const TTfmRecord &r : table.records) {
            // A one-character string must give exactly one glyph index; index 0 means the font has
            // no glyph there.
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(r.code)));
            ASSERT_EQ(glyphs.size(), 1);
            // An empty position of the font has no glyph either.
            if (r.isEmptyPosition()) {
                EXPECT_EQ(glyphs[0], 0u) << name.toStdString() << " code " << int(r.code);
                continue;
            }
            EXPECT_NE(glyphs[0], 0u) << name.toStdString() << " code " << int(r.code);
            const double advance
                = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics).value(0).x();
            EXPECT_NEAR(advance, r.width * 1000.0, std::max(0.01 * r.width * 1000.0, 0.5))
                << name.toStdString() << " code " << int(r.code);
        }
        // Nothing sits on the codes the layout leaves free.
        for (int code : { 32, 160, 171, 172, 197 })
            EXPECT_EQ(raw.glyphIndexesForString(QString(QChar(code))).value(0), 0u)
                << name.toStdString() << " code " << code;
    }
}

// Reads each font's TFM file and compares width, height and depth at every position as floats.
// positionOfCode turns a table code into its TFM position. Positions the table marks empty must be
// absent from the file.
TEST(TfmTables, AgreeWithTheTfmFilesOfTexlive)
{
    // Counts the empty positions per font name, for the check after the loop.
    std::map<QString, int> emptyPositions;
    for (const TTfmTable &table : kTfmTables) {
        const QString name = QString::fromLatin1(table.name);
        const std::map<int, TfmChar> chars = readTfm(test::tfmFile(name));
        ASSERT_FALSE(chars.empty()) << name.toStdString();
        for (const TTfmRecord &r : table.records) {
            const int position = positionOfCode(r.code);
            if (r.isEmptyPosition()) {
                EXPECT_FALSE(chars.count(position)) << name.toStdString() << " " << position;
                ++emptyPositions[name];
                continue;
            }
            ASSERT_TRUE(chars.count(position)) << name.toStdString() << " " << position;
            const TfmChar &c = chars.at(position);
            EXPECT_FLOAT_EQ(r.width, float(c.width)) << name.toStdString() << " " << position;
            EXPECT_FLOAT_EQ(r.height, float(c.height)) << name.toStdString() << " " << position;
            EXPECT_FLOAT_EQ(r.depth, float(c.depth)) << name.toStdString() << " " << position;
        }
    }
    // Only msbm10 leaves positions empty: 95 and 98 to 101.
    EXPECT_EQ(emptyPositions, (std::map<QString, int> { { QStringLiteral("msbm10"), 5 } }));
    // A few that are well known: the cmr10 "A" is 0.75 em wide; the cmsy10
    // minus sits at position 0 and the cmmi10 alpha at 11.
    const TTfmMetrics &m = TTfmMetrics::getInstance();
    // indexOf maps a character code to a record index. It gives -1 for codes the tables do not
    // cover, as 0x20 and 0x100 show here.
    EXPECT_FLOAT_EQ(
        m.table(TFonttype::ftCmr, false).records[std::size_t(m.indexOf('A'))].width, 0.750002f);
    EXPECT_EQ(m.indexOf(0xA1), 94);
    EXPECT_EQ(m.indexOf(0xAE), 105);
    EXPECT_EQ(m.indexOf(0x20), -1);
    EXPECT_EQ(m.indexOf(0x100), -1);
}

// Each case sets a resolution with a font scale, then a base size and level, and checks the
// rounded point size and the switch to small fonts. Level -1 scales by 0.7072: base 12 gives 8.49,
// which rounds to 8, and base 20 gives 14.14, which rounds to 14. With scale 2.5, base 10 gives 25
// at level 0 and 17.68 at level -1, which rounds to 18.
TEST(FontSize, LevelFactorsPointSizesAndTheSmallFonts)
{
    struct Case
    {
        double base;
        int level;
        double fontScale;
        int pointSize;
        bool small;
    };
    const Case cases[] = {
        { 10, 0, 1, 10, false }, { 10, -1, 1, 7, true }, // round(7.072); 9 > 7
        { 10, -2, 1, 6, true }, { 10, -3, 1, 4, true }, { 10, -4, 1, 3, true },
        { 10, -5, 1, 2, true }, { 10, -8, 1, 2, true }, // below -5 counts as -5
        { 12, -1, 1, 8, true }, { 20, -1, 1, 14, true }, { 10, 0, 2.5, 25, false },
        { 10, -1, 2.5, 18, false }, // 9 < 18: scaled up, the normal fonts again
    };
    for (const Case &c : cases) {
        // A fresh resolution and scope are made for each case and end with the loop body, so cases
        // do not see each other's scale.
        const TFixedTeXResolution resolution(300, 300, c.fontScale);
        TTeXResolutionScope scope(resolution);
        TFontSize size;
        size.setBaseSize(c.base);
        size.setLevel(c.level);
        EXPECT_EQ(size.pointSize(), c.pointSize) << c.base << " " << c.level << " " << c.fontScale;
        EXPECT_EQ(size.usesSmallFonts(), c.small) << c.base << " " << c.level;
    }
    // Levels below -5 use the factor of -5.
    EXPECT_DOUBLE_EQ(TFontSize::factor(-3), 0.41679253801314664);
    EXPECT_DOUBLE_EQ(TFontSize::factor(-6), TFontSize::factor(-5));

    RecordingCanvas screen;
    RecordingCanvas print;
    print.setFontResolution(300);
    TFontSize size;
    // The default size is 10 pt. 13.333 pixels per em means the screen canvas works at 96 dpi (10
    // × 96 / 72), and the print canvas gives 10 × 300 / 72 = 41.667. The canvas pixel size rounds
    // these to 13 and 42.
    EXPECT_NEAR(size.pixelsPerEm(screen), 13.333, 0.001);
    EXPECT_NEAR(size.pixelsPerEm(print), 41.667, 0.001);
    EXPECT_EQ(size.canvasPixelSize(screen), 13);
    EXPECT_EQ(size.canvasPixelSize(print), 42);
}

// Level 0 is the largest, so toLarger throws there. Four steps down reach -4, and a fifth reaches
// -5, where canBeSmaller turns false. One toLarger then comes back to -4.
TEST(FontSize, StepsBetweenLevels)
{
    TFontSize size;
    EXPECT_TRUE(size.canBeSmaller());
    try {
        size.toLarger();
        FAIL() << "level 0 grew";
    } catch (const ESouteigai &e) {
        EXPECT_EQ(e.detail(), QStringLiteral("フォントレベルをこれ以上大きくできません。"));
    }
    for (int i = 0; i < 4; ++i)
        size.toSmaller();
    EXPECT_EQ(size.level(), -4);
    EXPECT_TRUE(size.canBeSmaller());
    size.toSmaller();
    EXPECT_FALSE(size.canBeSmaller());
    size.toLarger();
    EXPECT_EQ(size.level(), -4);
}

// At level -1, roman and math italic use their 6-point designs while cmex stays at 10. isFontName
// accepts only names that exist, so cmex6 is refused, and an unknown family such as Arial throws.
TEST_F(Typesetting, FontNamesFollowSizeAndAvailability)
{
    TFontSize normal, script;
    script.setLevel(-1);
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftCmr, normal), QStringLiteral("cmr10"));
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftCmr, script), QStringLiteral("cmr6"));
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftCmmi, script), QStringLiteral("cmmi6"));
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftCmex, script), QStringLiteral("cmex10"));
    EXPECT_EQ(TFontManage::romanType(), TFonttype::ftCmr);
    EXPECT_EQ(TFontManage::fonttypeOfName(QStringLiteral("cmsy6")), TFonttype::ftCmsy);
    EXPECT_EQ(TFontManage::fonttypeOfName(QStringLiteral("ＭＳ Ｐ明朝")), TFonttype::ftMincyo);
    EXPECT_TRUE(TFontManage::isFontName(QStringLiteral("cmex10")));
    EXPECT_FALSE(TFontManage::isFontName(QStringLiteral("cmex6")));
    EXPECT_THROW(TFontManage::fonttypeOfName(QStringLiteral("Arial")), ESouteigai);
    for (int t = 0; t < kFonttypeCount; ++t)
        EXPECT_TRUE(TFontManage::isAvailable(static_cast<TFonttype>(t))) << t;
    // The AMS fonts serve every size from their 10-point design, as cmex10.
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftMsam, script), QStringLiteral("msam10"));
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftMsbm, normal), QStringLiteral("msbm10"));
    EXPECT_EQ(TFontManage::fonttypeOfName(QStringLiteral("msbm10")), TFonttype::ftMsbm);
    EXPECT_EQ(&TTfmMetrics::getInstance().table(TFonttype::ftMsam, true),
        TTfmMetrics::getInstance().tableOfName(QStringLiteral("msam10")));
    // The Japanese font is whatever stands in for it here, found by query.
    const QString mincho = TFontManage::family(QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_FALSE(mincho.isEmpty());
    EXPECT_EQ(mincho, TQtFontCatalog::instance().familyFor(QStringLiteral("IPAPMincho")));

    // Hiding only cmr6 makes the whole ftCmr type unavailable. The roman type then falls back to
    // the mincho font, whose name fontName gives even when asked for ftCmr. The fixture restores
    // the installed fonts afterwards.
    const HidingCatalog noSmallRoman(TQtFontCatalog::instance(), { QStringLiteral("cmr6") });
    initializeTypesetting(noSmallRoman);
    EXPECT_FALSE(TFontManage::isAvailable(TFonttype::ftCmr));
    EXPECT_EQ(TFontManage::romanType(), TFonttype::ftMincyo);
    EXPECT_EQ(TFontManage::fontName(TFonttype::ftCmr, normal), QStringLiteral("ＭＳ Ｐ明朝"));
}

// Hiding the mincho font must make initialization fail with a fatal exception carrying the
// expected message, not fall back to another font.
TEST_F(Typesetting, WithoutTheJapaneseFontTheProgramCannotStart)
{
    const HidingCatalog noMincho(TQtFontCatalog::instance(), { QStringLiteral("ＭＳ Ｐ明朝") });
    try {
        initializeTypesetting(noMincho);
        FAIL() << "started without the Japanese font";
    } catch (const EMyFatalException &e) {
        EXPECT_EQ(e.detail(),
            QStringLiteral("表示に必要なフォント(ＭＳ Ｐ明朝)がインストールされていません。"));
    }
}

// em is 10 pt at 300 dpi, 41.667 pixels. An empty string measures as zero in every dimension, in
// both a TFM font and the platform font.
TEST_F(Typesetting, MeasuringTakesTfmMetricsForComputerModernAndThePlatformsForOthers)
{
    TBitmap bmp(10, 10);
    TCanvas &canvas = bmp.canvas();
    canvas.setFontResolution(300);
    TFontSize size;
    const double em = 10 * 300 / 72.0;
    const TTfmTable &cmr = TTfmMetrics::getInstance().table(TFonttype::ftCmr, false);
    const auto rec
        = [&](char c) { return cmr.records[std::size_t(TTfmMetrics::getInstance().indexOf(c))]; };

    TFontinfo info;
    info.measure(canvas, size, QString(), TFonttype::ftCmr);
    for (double v : { info.width(), info.totalHeight(), info.depth(), info.textWidth(),
             info.textHeight(), info.textDescent() })
        EXPECT_EQ(v, 0.0);
    info.measure(canvas, size, QString(), TFonttype::ftMincyo);
    EXPECT_EQ(info.width() + info.totalHeight() + info.depth() + info.textHeight(), 0.0);

    // The width sums the TFM widths of H and y. The height is H's and the depth is y's, each
    // scaled by em.
    info.measure(canvas, size, QStringLiteral("Hy"), TFonttype::ftCmr);
    EXPECT_NEAR(info.width(), (rec('H').width + rec('y').width) * em, 1e-4);
    EXPECT_NEAR(info.height(), rec('H').height * em, 1e-4);
    EXPECT_NEAR(info.depth(), rec('y').depth * em, 1e-4);
    // The cell of the built fonts: 0.75 em above the baseline, 0.25 below,
    // at the whole-pixel size of the canvas font.
    EXPECT_NEAR(info.textAscent(), 0.75 * 42, 1.01);
    EXPECT_NEAR(info.textDescent(), 0.25 * 42, 1.01);

    // A negative depth (the arrow sits above the baseline) is kept.
    info.measure(canvas, size, QStringLiteral("!"), TFonttype::ftCmsy);
    EXPECT_LT(info.depth(), 0);

    // A character no table has: the whole string by the platform.
    info.measure(canvas, size, QStringLiteral("aあ"), TFonttype::ftCmmi);
    EXPECT_EQ(info.width(), info.textWidth());
    // Measured by the platform, the mixed string comes out wider than one em.
    EXPECT_GT(info.width(), em);
    EXPECT_EQ(info.totalHeight(), info.textHeight());

    info.measure(canvas, size, QStringLiteral("あ"), TFonttype::ftMincyo);
    // The 42 is the whole-pixel canvas size at 300 dpi, so the character is wider than 0.8 em
    // there.
    EXPECT_GT(info.width(), 0.8 * 42);
    EXPECT_EQ(info.depth(), info.textDescent());

    // "H" is the unit of spacing.
    info.measureReference(canvas, size);
    EXPECT_NEAR(info.width(), rec('H').width * em, 1e-4);
}

// "(" is measured stretched to factor times its plain height. Factors below 1 do not shrink it,
// because v is max(1, factor), and height, depth and text height all scale by v. The width is
// unchanged up to factor 2 and then widens: 3 gives 1.2, 4.5 gives 1.5 and 7 gives 2.0.
// horizontalScale reports that same width factor.
TEST_F(Typesetting, StretchedMeasuringScalesTallGlyphsAndWidensVeryTallOnes)
{
    RecordingCanvas canvas;
    TFontSize size;
    TFontinfo plain;
    plain.measure(canvas, size, QStringLiteral("("), TFonttype::ftCmr);
    struct Case
    {
        double factor;
        double widthScale;
    };
    for (const Case c : { Case { 0.5, 1.0 }, Case { 2, 1.0 }, Case { 3, 1.2 }, Case { 4.5, 1.5 },
             Case { 7, 2.0 } }) {
        TFontinfo info;
        info.measureStretched(
            canvas, size, QStringLiteral("("), TFonttype::ftCmr, c.factor * plain.totalHeight());
        const double v = std::max(1.0, c.factor);
        EXPECT_NEAR(info.totalHeight(), v * plain.totalHeight(), 1e-9) << c.factor;
        EXPECT_NEAR(info.depth(), v * plain.depth(), 1e-9) << c.factor;
        EXPECT_NEAR(info.textHeight(), v * plain.textHeight(), 1e-9) << c.factor;
        EXPECT_NEAR(info.width(), c.widthScale * plain.width(), 1e-9) << c.factor;
        EXPECT_DOUBLE_EQ(info.horizontalScale(), c.widthScale);
    }
}

TEST_F(Typesetting, DrawingPutsTheBaselineAtTheRomanAscentBelowTheCellTop)
{
    RecordingCanvas canvas;
    canvas.setFont(QStringLiteral("x"), 20, 0x123456);
    TFontSize size;
    TFontinfo info;
    info.measure(canvas, size, QStringLiteral("\u00AD"), TFonttype::ftCmr); // Omega at 0xAD
    canvas.log.clear();
    // The position (10.4, 20.6) rounds to (10, 21), and the ascent of 9 puts the baseline at 30.
    info.drawAt(canvas, 10.4, 20.6);
    // Recording canvas: 13-pixel cell, ascent 9; the glyph keeps the canvas colour.
    ASSERT_EQ(canvas.log.size(), 1);
    EXPECT_EQ(
        canvas.log[0], QStringLiteral("glyphs cmr10 ad at 10.00,30.00 em 13.33 color 123456"));

    info.measure(canvas, size, QStringLiteral("?x"), TFonttype::ftMincyo);
    // A highlighted drawing is logged bold in colour 0000ff instead of the canvas colour. From a
    // cell top of 0, the baseline lands at 9.
    info.setHighlight(true);
    canvas.log.clear();
    info.drawAt(canvas, 0, 0);
    const QString mincho = TFontManage::family(QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(canvas.log.value(0),
        QStringLiteral("glyphs %1 3f78 at 0.00,9.00 em 13.00 bold color 0000ff shaped")
            .arg(mincho));
    EXPECT_FALSE(info.highlight()); // only for one drawing
}

// The guard saves font, pen and brush when made and restores all of them when its scope ends. A
// bare TCanvasInfoPush refuses a pop with nothing pushed and a second push before a pop, each with
// its own message.
TEST(CanvasInfoPush, RestoresWhatTypesettingChangesAndRefusesUnbalancedUse)
{
    RecordingCanvas canvas;
    canvas.setFont(QStringLiteral("a"), 11, 0x0000FF);
    canvas.setPenColor(0x00FF00);
    canvas.setPenWidth(3);
    canvas.setPenStyle(TPenStyle::psDot);
    canvas.setBrushColor(0xFF0000);
    canvas.setBrushStyle(TBrushStyle::bsCross);
    {
        TCanvasInfoPushGuard guard(canvas);
        canvas.setFont(QStringLiteral("b"), 30, 0);
        canvas.setPenColor(0);
        canvas.setPenWidth(1);
        canvas.setPenStyle(TPenStyle::psSolid);
        canvas.setBrushColor(0);
        canvas.setBrushStyle(TBrushStyle::bsClear);
    }
    EXPECT_EQ(canvas.fontFamily(), QStringLiteral("a"));
    EXPECT_EQ(canvas.fontPixelSize(), 11);
    EXPECT_EQ(canvas.fontColor(), 0x0000FFu);
    EXPECT_EQ(canvas.penColor(), 0x00FF00u);
    EXPECT_EQ(canvas.penWidth(), 3);
    EXPECT_EQ(canvas.penStyle(), TPenStyle::psDot);
    EXPECT_EQ(canvas.brushColor(), 0xFF0000u);
    EXPECT_EQ(canvas.brushStyle(), TBrushStyle::bsCross);

    TCanvasInfoPush push;
    try {
        push.pop(canvas);
        FAIL();
    } catch (const ESouteigai &e) {
        EXPECT_EQ(e.detail(), QStringLiteral("情報がpushされていません。"));
    }
    push.push(canvas);
    try {
        push.push(canvas);
        FAIL();
    } catch (const ESouteigai &e) {
        EXPECT_EQ(e.detail(), QStringLiteral("情報は既にpushされています。"));
    }
}

// Every glyph of every font at 10 pt on a 300-dpi canvas, one block of 16 × 8
// cells per font, each cell as large as the font's largest glyph. With
// ZARNO_FONT_GRID_PICTURE=file.png the picture is written out for a look.
TEST_F(Typesetting, EveryGlyphOfEveryFontDrawsInsideItsCellAt300Dpi)
{
    // One em in pixels at 10 pt and 300 dpi, the size each glyph is drawn at.
    const double em = 10 * 300 / 72.0;
    constexpr int kColumns = 16, kRows = 8, kTitle = 50, kGap = 30;
    struct Block
    {
        const TTfmTable *table;
        int cellWidth, cellHeight, ascent, top;
    };
    std::vector<Block> blocks;
    int y = 0, width = 0;
    for (const TTfmTable &table : kTfmTables) {
        double w = 0, h = 0, d = 0;
        for (const TTfmRecord &r : table.records) {
            w = std::max(w, double(r.width));
            h = std::max(h, double(r.height));
            d = std::max(d, double(r.depth));
        }
        // The cell is the widest glyph plus 12 pixels, and as tall as the largest height plus the
        // largest depth, plus 12. The baseline sits 6 pixels below the tallest glyph's top. For
        // example, a widest glyph of 0.75 em gives int(31.25) + 12 = 43 pixels.
        Block b { &table, int(w * em) + 12, int((h + d) * em) + 12, int(h * em) + 6, y + kTitle };
        blocks.push_back(b);
        // The next block starts after 8 rows and a 30-pixel gap. The bitmap is as wide as the
        // widest block's 16 columns.
        y = b.top + kRows * b.cellHeight + kGap;
        width = std::max(width, kColumns * b.cellWidth);
    }
    TBitmap bmp(width, y);
    TCanvas &canvas = bmp.canvas();
    canvas.setFontResolution(300);
    for (const Block &b : blocks) {
        canvas.setFont(QStringLiteral("DejaVu Sans"), 30, kColorBlack);
        canvas.textOut(0, b.top - kTitle + 8, QString::fromLatin1(b.table->name));
        canvas.setPenColor(0xC0C0C0);
        // Index i goes to column i mod 16 and row i div 16, and each cell gets a grey frame before
        // its glyph is drawn at the baseline.
        for (int i = 0; i < kTfmCharCount; ++i) {
            const int x0 = (i % kColumns) * b.cellWidth, y0 = b.top + (i / kColumns) * b.cellHeight;
            canvas.rectangle(x0, y0, x0 + b.cellWidth - 1, y0 + b.cellHeight - 1);
            TGlyphFont font;
            font.family = TFontManage::family(QString::fromLatin1(b.table->name));
            font.pixelSize = em;
            canvas.drawGlyphText(
                x0 + 6, y0 + b.ascent, QString(QChar(b.table->records[std::size_t(i)].code)), font);
        }
    }
    // Dark pixels, red below 128, are counted inside each frame without its 1-pixel border; the
    // grey frame's red is 192 in any case. More than 3 dark pixels shows the glyph drew inside its
    // own cell. Empty positions are skipped.
    for (const Block &b : blocks)
        for (int i = 0; i < kTfmCharCount; ++i) {
            if (b.table->records[std::size_t(i)].isEmptyPosition())
                continue;
            const int x0 = (i % kColumns) * b.cellWidth, y0 = b.top + (i / kColumns) * b.cellHeight;
            int ink = 0;
            for (int py = y0 + 1; py < y0 + b.cellHeight - 1; ++py)
                for (int px = x0 + 1; px < x0 + b.cellWidth - 1; ++px)
                    ink += colorRed(bmp.pixel(px, py)) < 128 ? 1 : 0;
            EXPECT_GT(ink, 3) << b.table->name << " code "
                              << int(b.table->records[std::size_t(i)].code);
        }
    // Writing the picture is optional; without the variable the test only checks.
    const QByteArray out = qgetenv("ZARNO_FONT_GRID_PICTURE");
    if (!out.isEmpty()) {
        EXPECT_TRUE(bmp.saveToFile(QString::fromLocal8Bit(out)));
    }
}
