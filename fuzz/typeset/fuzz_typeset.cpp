// Typeset text from labels, dialogs and documents: whatever it is, reading,
// laying out and drawing it must neither crash nor hang nor raise, and a
// tree holds an invalid token exactly when the text has an error. Formulas
// go the same way through their typeset text.
//
// Input layout: one byte of switches (bits 0-3: which mathematics fonts the
// platform pretends to lack; bit 4: a 300-dpi canvas instead of the screen;
// bit 5: the text is a formula; bits 6-7: the size, 10, 6, 24 or 72 points),
// then the text as UTF-8.
#include "formula/calcformulafacade.h"
#include "platform/fontcatalog.h"
#include "support/recording_canvas.h"
#include "typeset/drawformulafacade.h"
#include "typeset/tex2list.h"
#include "typeset/typesetting.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace zarno;

namespace {

// Every font there under its own name, except those switched off.
class FuzzCatalog : public TFontCatalog
{
public:
    std::uint8_t missing = 0;
    bool isInstalled(const QString &name) const override
    {
        static const char *const kMath[] = { "cmr", "cmsy", "cmmi", "cmex" };
        for (int i = 0; i < 4; ++i)
            if ((missing >> i) & 1 && name.startsWith(QLatin1String(kMath[i])))
                return false;
        return true;
    }
    QString familyFor(const QString &name) const override
    {
        return isInstalled(name) ? name : QString();
    }
};

// The recording canvas keeps the pen, brush and font state the layout reads
// back; its log of every drawing call is for tests that compare pictures and
// would cost this fuzzer a formatted line per glyph. The calls still arrive
// with their arguments, which is what a real canvas would be given.
class QuietCanvas : public test::RecordingCanvas
{
public:
    void moveTo(int, int) override { }
    void lineTo(int, int) override { }
    void polyline(const QPoint *, int) override { }
    void polygon(const QPoint *, int) override { }
    void ellipse(int, int, int, int) override { }
    void arc(int, int, int, int, int, int, int, int) override { }
    void rectangle(int, int, int, int) override { }
    void fillRect(const QRect &) override { }
    void textOut(int, int, const QString &) override { }
    void drawGlyphText(double, double, const QString &, const TGlyphFont &) override { }
};

bool containsInvalid(const TTokenList &root)
{
    std::vector<const TTokenList *> pending { &root };
    while (!pending.empty()) {
        const TTokenList *list = pending.back();
        pending.pop_back();
        for (const TListValue &cell : *list) {
            const TTeXToken *t = cell.token;
            if (t->kind() == TMyTokentype::mt_invalid)
                return true;
            if (const auto *s = dynamic_cast<const TTeXTokenString *>(t); s && s->isInvalid())
                return true;
            for (int i = 0; i < t->argumentCount(); ++i)
                pending.push_back(&t->argument(i));
            pending.push_back(&t->superscripts());
            pending.push_back(&t->subscripts());
        }
    }
    return false;
}

} // namespace

// Allocation stacks are kept two frames deep. Qt is built without frame
// pointers, so the sanitizer's fast unwinder reads garbage past the first Qt
// frame and nearly every string allocation records a stack never seen
// before: at the default depth of 30 the stack store, which never shrinks,
// took some 450 new stacks per text (3.6 million after 8000 texts), memory
// grew without bound and every allocation slowed down with it. Two frames
// (the allocator and its caller) are what stays true anyway; for the full
// stacks of a finding, run it again with ASAN_OPTIONS=malloc_context_size=30.
extern "C" const char *__asan_default_options()
{
    // A quarantine of 32 MB still catches a use soon after a free, the way
    // a token outliving its table is used, without the 256 MB the default
    // keeps paging through on every text.
    return "malloc_context_size=2:quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static FuzzCatalog catalog;
    static std::uint8_t built = 0xFF;
    const std::uint8_t missing = data[0] & 0x0F;
    if (built != missing) {
        catalog.missing = missing;
        initializeTypesetting(catalog);
        built = missing;
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool print = data[0] & 0x10;
    const bool formula = data[0] & 0x20;
    static const double kPoints[] = { 10, 6, 24, 72 };
    const double points = kPoints[data[0] >> 6];

    if (formula) {
        auto calc = TCalcFormulaFacade::createCalcFormulaFacade();
        TCalcSymbolOnOff onOff;
        onOff.xOn = onOff.yOn = true;
        onOff.pointCount = 2;
        calc->setCalcSymbolOnOff(onOff);
        calc->analyzeFormula(text);
        text = calc->getTeXString();
    }

    TTeX2ListFacade parser;
    const bool error = parser.analyze(text);
    const TTokenList *tree = parser.tokenList();
    if (!tree)
        std::abort();
    if (error != containsInvalid(*tree))
        std::abort();
    // The dumps are for tests and the typeset tool, not for labels: one text
    // in eight is enough to keep them covered, and they cost as much as the
    // layout itself.
    const bool dump = size % 8 == 0;
    if (dump)
        (void)dumpTokenList(*tree);

    static const TFixedTeXResolution screen;
    static const TFixedTeXResolution printer(300, 300);
    TTeXResolutionScope scope(print ? printer : screen);
    QuietCanvas canvas;
    canvas.setFontResolution(print ? 300 : 96);
    TDrawFormulaFacade facade;
    facade.drawAt(canvas, 0, *tree, points, 0);
    if (dump)
        (void)facade.dump();
    return 0;
}
