// The records of a locus: their order and tolerance, the sorted list
// without duplicates, and the text each gives.
#include "model/geometry/mathcyokusen.h"
#include "model/geometry/mathen.h"
#include "support/expect_souteigai.h"
#include "trace/tracelist.h"
#include "trace/tracerecords.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace zarno;

namespace {

// Wraps a point in the abstract record type the list takes, so each call hands the list a freshly
// made record that it owns.
std::unique_ptr<TAbstractTraceRecordOf> dot(double x, double y)
{
    return std::make_unique<TTraceRecordOfDot>(x, y);
}

// The grid gives 61 × 61 possible positions, and 3000 draws repeat many of them. Each coordinate
// is the grid value times 0.1, shifted by -4e-6, 0 or +4e-6 depending on i mod 3. Repeats of one
// grid point therefore land at most 8e-6 apart and must count as one record. The list must end
// with one record per distinct grid pair, and addIfNewElseFree must have returned true exactly
// once for each kept record.
TEST(TraceList, KeepsAscendingOrderAndFreesEveryDuplicateWithinTheTolerance)
{
    TTraceList list;
    // A fixed seed gives the same draws, and so the same distinct count, on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grid(-30, 30);
    int added = 0;
    std::set<std::pair<int, int>> distinct;
    for (int i = 0; i < 3000; ++i) {
        const int gx = grid(rng), gy = grid(rng);
        distinct.insert({ gx, gy });
        // A jitter well inside the tolerance is the same position.
        const double jitter = (i % 3 - 1) * 4e-6;
        added += list.addIfNewElseFree(dot(gx * 0.1 + jitter, gy * 0.1 - jitter)) ? 1 : 0;
    }
    EXPECT_EQ(list.count(), int(distinct.size()));
    EXPECT_EQ(added, list.count());
    // Every neighbour must compare strictly greater than the one before it, which rules out both a
    // wrong order and a duplicate that survived.
    for (int i = 1; i < list.count(); ++i)
        EXPECT_EQ(list.item(i).compare(list.item(i - 1)), TAbstractTraceRecordOf::kGreater) << i;
    // The arrival-order view holds one entry per kept record, and clear empties it along with the
    // sorted list.
    EXPECT_EQ(int(list.inArrivalOrder().size()), list.count());
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.inArrivalOrder().empty());
}

// The values arrive out of order, so insertion happens at the front (1), at the back (9) and in
// between. The second pass repeats values already present. 2.000001 lies 1e-6 from 2 and is
// refused as the same position.
TEST(TraceList, InsertsAtBothEndsAndBetween)
{
    TTraceList list;
    for (double x : { 5.0, 1.0, 9.0, 3.0, 7.0, 2.0, 8.0 })
        ASSERT_TRUE(list.addIfNewElseFree(dot(x, 0)));
    for (double x : { 5.0, 1.0, 9.0, 3.0, 2.000001 })
        EXPECT_FALSE(list.addIfNewElseFree(dot(x, 0))) << x;
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i).asText();
    // asText prints five decimals, so the joined text also shows the ascending order.
    EXPECT_EQ(texts.join(QLatin1Char(' ')),
        QStringLiteral("dot:(1.00000,0.00000) dot:(2.00000,0.00000) dot:(3.00000,0.00000) "
                       "dot:(5.00000,0.00000) dot:(7.00000,0.00000) dot:(8.00000,0.00000) "
                       "dot:(9.00000,0.00000)"));
    // Arrival order is what came, not where it went.
    EXPECT_EQ(static_cast<const TTraceRecordOfDot *>(list.inArrivalOrder()[1])->x, 1.0);
}

TEST(TraceRecords, LineRecordsCompareByWhatTheirKindIsMadeOf)
{
    // The line and its boundary ends both come from the same two points, so a ray starts and a
    // segment ends at exactly those points.
    auto line = [](double x1, double y1, double x2, double y2, TBoundaryType type) {
        TMathCyokusen l;
        l.setBy2Points(x1, y1, x2, y2);
        l.boundary.type = type;
        l.boundary.first.setXY(x1, y1);
        l.boundary.second.setXY(x2, y2);
        return TTraceRecordOfCyokusen::of(l);
    };
    using B = TBoundaryType;
    // One whole line through differently spaced points is one record.
    EXPECT_EQ(line(0, 0, 1, 1, B::btAll)->compare(*line(2, 2, 5, 5, B::btAll)), 0);
    // A ray: the same line from another start is another ray.
    EXPECT_EQ(line(0, 0, 1, 1, B::btOneSide)->compare(*line(0, 0, 3, 3, B::btOneSide)), 0);
    // Above, two rays with the same start and direction but second points at different distances
    // compared equal; here only the start moves.
    EXPECT_NE(line(0, 0, 1, 1, B::btOneSide)->compare(*line(1, 1, 3, 3, B::btOneSide)), 0);
    // ... and the opposite direction is another ray.
    EXPECT_NE(line(0, 0, 1, 1, B::btOneSide)->compare(*line(0, 0, -1, -1, B::btOneSide)), 0);
    // A segment is its two ends.
    EXPECT_EQ(line(0, 0, 1, 1, B::btBothSides)->compare(*line(0, 0, 1, 1, B::btBothSides)), 0);
    // Both segments lie on the same line and share the start, but the end (2,2) differs from
    // (1,1), so the records differ.
    EXPECT_NE(line(0, 0, 1, 1, B::btBothSides)->compare(*line(0, 0, 2, 2, B::btBothSides)), 0);

    // A whole line's text ends with its boundary type alone, while a segment's text also carries
    // both of its ends.
    EXPECT_EQ(line(0, 0, 0, 2, B::btAll)->asText(),
        QStringLiteral("cyokusen:1.00000,0.00000,0.00000boundary:(btAll)"));
    EXPECT_EQ(line(1, 2, 1, 4, B::btBothSides)->asText(),
        QStringLiteral("cyokusen:1.00000,0.00000,-1.00000boundary:(btBothSides(1.00000,2.00000),"
                       "(1.00000,4.00000))"));
}

TEST(TraceRecords, ALineRecordReadBackGivesTheSameNumbers)
{
    // A saved locus writes each record's numbers; what is read back must be
    // written as the same numbers, down to the last digit.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coordinate(-7, 7);
    using B = TBoundaryType;
    for (B type : { B::btAll, B::btOneSide, B::btBothSides }) {
        for (int i = 0; i < 500; ++i) {
            const double x1 = coordinate(rng), y1 = coordinate(rng);
            const double x2 = coordinate(rng), y2 = coordinate(rng);
            TMathCyokusen l;
            ASSERT_TRUE(l.setBy2Points(x1, y1, x2, y2));
            l.boundary.type = type;
            l.boundary.first.setXY(x1, y1);
            l.boundary.second.setXY(x2, y2);
            // values() is the flat list of numbers; fromValues needs the boundary type given
            // beside it to rebuild the record.
            const QList<double> written = TTraceRecordOfCyokusen::of(l)->values();
            const auto back = TTraceRecordOfCyokusen::fromValues(type, written);
            ASSERT_TRUE(back);
            ASSERT_EQ(back->values(), written) << int(type) << " " << i;
        }
    }
}

TEST(TraceRecords, ALineRecordAgainstAnUnsupportedBoundaryTypeIsAnError)
{
    TMathCyokusen l;
    l.setBy2Points(0, 0, 1, 1);
    auto a = TTraceRecordOfCyokusen::of(l);
    // Making a record from an unsupported boundary type raises nothing; the error only comes when
    // compare meets it.
    l.boundary.type = TBoundaryType::btAllVec;
    auto b = TTraceRecordOfCyokusen::of(l);
    test::expectSouteigai([&] { (void)a->compare(*b); }, QStringLiteral("compare"),
        QStringLiteral("直線境界タイプ(btAllVec)の軌跡はサポートしていません。"));
}

TEST(TraceRecords, CirclesAndArcsAndTheTextsOfTheOtherKinds)
{
    TMathEn c;
    c.setCentreRadius(TMathZahyo(1, 2), 3);
    c.boundary.type = TBoundaryType::btAll;
    c.boundary.first.setXY(9, 9); // a full circle's leftovers do not count
    auto full = TTraceRecordOfCircle::of(c);
    // Moving the first boundary point again still gives a record equal to the earlier one, because
    // a full circle ignores its boundary points.
    c.boundary.first.setXY(-4, 4);
    EXPECT_EQ(full->compare(*TTraceRecordOfCircle::of(c)), 0);
    EXPECT_EQ(full->asText(), QStringLiteral("circle:(1.00000,2.00000),3.00000boundary:(btAll)"));
    // As a one-sided boundary the points do count: after the second end moves, the new record
    // differs from the arc recorded before.
    c.boundary.type = TBoundaryType::btOneSide;
    auto arc = TTraceRecordOfCircle::of(c);
    c.boundary.second.setXY(1, 5);
    EXPECT_NE(arc->compare(*TTraceRecordOfCircle::of(c)), 0);

    EXPECT_EQ(TTraceRecordOfEllipse(TMathZahyo(0, 1), 2, 3).asText(),
        QStringLiteral("ellipse:(0.00000,1.00000),2.00000,3.00000"));
    EXPECT_EQ(
        TTraceRecordOfFunction(1, -1).asText(), QStringLiteral("function:(1.00000,-1.00000)"));
    // The three points are given in no order; the text lists them sorted by their first number,
    // and another order of the same points compares equal.
    TTraceRecordOfSeishiki s({ { 2, 1 }, { -1, 0 }, { 0, 5 } });
    EXPECT_EQ(s.asText(),
        QStringLiteral("seishiki:(-1.00000,0.00000)(0.00000,5.00000)(2.00000,1.00000)"));
    EXPECT_EQ(s.compare(TTraceRecordOfSeishiki({ { 0, 5 }, { 2, 1 }, { -1, 0 } })), 0);
}

// A value record of a shape-variable graph, for the record of up to five.
class FakeValue : public TAbstractValueRecord
{
public:
    // Compares by its number with the same tolerance helper the trace records use, and counts how
    // often restore and release are called.
    explicit FakeValue(double v)
        : v(v)
    { }
    int compare(const TAbstractValueRecord &o) const override
    {
        return compareTraceDoubles(v, static_cast<const FakeValue &>(o).v);
    }
    QString asText() const override { return QString::number(v); }
    void restore() override { ++restored; }
    void release() override { ++released; }
    double v;
    int restored = 0, released = 0;
};

// a holds 1 and 2 while b holds 1 and 3, so a compares smaller at the second entry and differs.
// Three more adds bring a to five entries, and a sixth must raise the error named add.
TEST(TraceRecords, AShapeVariableRecordHoldsAtMostFiveValueRecords)
{
    TTraceRecordOfSomething2function a, b;
    for (double v : { 1.0, 2.0 }) {
        a.add(std::make_unique<FakeValue>(v));
        b.add(std::make_unique<FakeValue>(v == 2.0 ? 3.0 : v));
    }
    // Entries are numbered from 1, each shown as index:text in brackets.
    EXPECT_EQ(a.asText(), QStringLiteral("something2function: [1:1][2:2]"));
    EXPECT_EQ(a.compare(b), TAbstractTraceRecordOf::kSmaller);
    EXPECT_TRUE(a.differs(b));
    for (int i = 0; i < 3; ++i)
        a.add(std::make_unique<FakeValue>(i));
    test::expectSouteigai([&] { a.add(std::make_unique<FakeValue>(9)); }, QStringLiteral("add"),
        QStringLiteral("選択されたshapeが多すぎます。(6個)"));
}

} // namespace
