// Documents saved by earlier releases, and one saved by the window with every
// construction kind, read with every kind of shape the program knows and
// save to the same bytes: a new kind of figure must never change how an
// older one is written.
#include "app/relationclasses.h"
#include "model/field.h"
#include "model/shape.h"
#include "model/shapefactory.h"
#include "persist/loadsave.h"
#include "persist/zarnofile.h"
#include "support/guidance_names.h"
#include "support/scripted_dialogs.h"
#include "typeset/typeset_support.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReleaseDocumentTest : public ::testing::Test
{
protected:
    ReleaseDocumentTest()
    {
        test::useInstalledFonts();
        registerEveryRelationClass(factory);
    }

    test::InstalledGuidanceNames creator;
    test::ScopedScriptedDialogs dialogs;
    TShapeFactory factory;
    QTemporaryDir dir;
};

TEST_F(ReleaseDocumentTest, EachReadsAndSavesToTheSameBytes)
{
    using F = TFiguretype;
    struct Case
    {
        const char *file;
        int atLeastShapes;
        // Kinds the document must hold, so that it keeps testing them.
        QList<F> holds;
    };
    const Case cases[] = {
        { "every-kind-0.1.znt", 25, { F::FIG_arc, F::FIG_functionY, F::FIG_line_1tenSuicyoku } },
        { "marks-worksheet-0.2.znt", 40,
            { F::FIG_angleMark, F::FIG_rightAngleMark, F::FIG_equalLengthMark, F::FIG_parallelMark,
                F::FIG_angleMark2measure, F::FIG_writing } },
        { "constructions.znt", 30,
            { F::FIG_polygon, F::FIG_dotOnPolygon, F::FIG_midpoint, F::FIG_reflectionDot,
                F::FIG_rotationDot, F::FIG_perpendicularBisector, F::FIG_angleBisector,
                F::FIG_koutenLineEllipse } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QStringLiteral(ZARNO_TEST_DATA "/") + QLatin1String(c.file);
        const QByteArray original = readAll(path);
        ASSERT_FALSE(original.isEmpty());
        auto loaded = TFileReader(path, factory).read();
        const TField &f = loaded->field();
        EXPECT_GE(f.count(), c.atLeastShapes);
        QSet<F> kinds;
        for (int i = 0; i < f.count(); ++i)
            kinds.insert(f.item(i)->getFigureType());
        for (F kind : c.holds)
            EXPECT_TRUE(kinds.contains(kind)) << TEnumConverter<F>::name(kind).toStdString();
        const QString again = dir.filePath(QStringLiteral("again.znt"));
        TDocumentWriter::write(*loaded, again);
        EXPECT_EQ(readAll(again), original);
    }
}

} // namespace
