/*
 * Keeps a document's view scale (millimetres per model unit on each axis) and its view centre, and
 * changes them for panning, zooming and the 1:1 command. It reads and writes them in the fieldInfo
 * group. It also turns zoom-slider positions into scale steps. A temporary scale is installed with
 * push and undone with pop. A single saved slot holds the old values, so pushes and pops must
 * alternate, and either call out of turn throws ESouteigai.
 */
#include "model/modelscale.h"

#include "base/fileio.h"
#include "core/exceptions.h"

#include <algorithm>
#include <cmath>

namespace zarno {

namespace {
// Class name reported in every exception thrown here.
const QString kClass = QStringLiteral("TModelScale");
}

void TModelScale::pushMmPerModel1(const TModelPoint &mm, const TModelPoint &centre)
{
    // Written as a negated test so that NaN components are rejected too, since every comparison
    // with NaN is false.
    if (!(mm.x > 0 && mm.y > 0))
        throw ESouteigai(kClass, QStringLiteral("値は0より大きい実数でなければなりません。"),
            QStringLiteral("pushMmPerModel1"));
    // A second push would overwrite the saved values that pop must restore.
    if (fPushed)
        throw ESouteigai(
            kClass, QStringLiteral("mmPerModel1は既にpushされています。"), QStringLiteral("push"));
    fSavedMmPerModel1 = fMmPerModel1;
    fSavedCenterXy = fCenterXy;
    fMmPerModel1 = mm;
    fCenterXy = centre;
    fPushed = true;
}

void TModelScale::popMmPerModel1()
{
    if (!fPushed)
        throw ESouteigai(
            kClass, QStringLiteral("mmPerModel1はpushされていません。"), QStringLiteral("pop"));
    fMmPerModel1 = fSavedMmPerModel1;
    fCenterXy = fSavedCenterXy;
    fPushed = false;
}

void TModelScale::moveCentre(double dx, double dy)
{
    fCenterXy.x += dx;
    fCenterXy.y += dy;
}

void TModelScale::multiplyScale(double fx, double fy)
{
    fMmPerModel1.x *= fx;
    fMmPerModel1.y *= fy;
}

namespace {

// One axis of a user zoom step. Example: current 800000 and factor 2 give next 1600000, above the
// maximum, so the result is max(800000, 1000000) = 1000000. A current 2000000 read from a file
// stays 2000000.
double boundedStep(double current, double factor)
{
    const double next = current * factor;
    if (factor > 1 && !(next <= TModelScale::kMaxMmPerModel1))
        return std::max(current, TModelScale::kMaxMmPerModel1);
    if (factor < 1 && !(next >= TModelScale::kMinMmPerModel1))
        return std::min(current, TModelScale::kMinMmPerModel1);
    return next;
}

} // namespace

bool TModelScale::zoomWithinLimits(double fx, double fy)
{
    const TModelPoint next { boundedStep(fMmPerModel1.x, fx), boundedStep(fMmPerModel1.y, fy) };
    // False when both axes were already held at a limit, as when zooming in at the maximum.
    const bool changed = next.x != fMmPerModel1.x || next.y != fMmPerModel1.y;
    fMmPerModel1 = next;
    return changed;
}

bool TModelScale::zoomAbout(const TModelPoint &fixed, double fx, double fy)
{
    const TModelPoint before = fMmPerModel1;
    // When the scale does not change, the centre is left as it was.
    if (!zoomWithinLimits(fx, fy))
        return false;
    // A model distance from the centre is drawn as distance × mm per unit:
    // scaling it back by before / after keeps `fixed` at the same place.
    fCenterXy = { fixed.x - (fixed.x - fCenterXy.x) * (before.x / fMmPerModel1.x),
        fixed.y - (fixed.y - fCenterXy.y) * (before.y / fMmPerModel1.y) };
    return true;
}

void TModelScale::equalizeScale()
{
    // Example: (20, 30) becomes (20, 20).
    const double m = std::min(fMmPerModel1.x, fMmPerModel1.y);
    fMmPerModel1 = { m, m };
}

void TModelScale::reset()
{
    *this = TModelScale();
}

void TModelScale::saveToFile(TAbstractFileWriter &writer) const
{
    writer.openTag(QStringLiteral("fieldInfo"));
    writer.writeModelPoint(QStringLiteral("centerXy"), fCenterXy);
    writer.newLine();
    writer.writeScalePair(QStringLiteral("mmPerModel1"), fMmPerModel1);
    writer.newLine();
    writer.writeBool(QStringLiteral("fFixField"), fFixField);
    writer.newLine();
    writer.closeTag(QStringLiteral("fieldInfo"));
}

// The centre and scale are taken as read, with no check against the zoom limits. A missing
// fFixField reads as false, unlike the true of a new document.
void TModelScale::loadFromFile(TAbstractXmlNode &fieldNode)
{
    TAbstractXmlNode &info = fieldNode.getThisTagNode(QStringLiteral("fieldInfo"));
    fCenterXy = info.readModelPoint(QStringLiteral("centerXy"));
    fMmPerModel1 = info.readModelPoint(QStringLiteral("mmPerModel1"));
    fFixField = info.readBoolOr(QStringLiteral("fFixField"), false);
}

TModelPoint TSliderZoom::pairFor(int position, bool horizontalSlider, bool linked)
{
    // Divides by a double so positions below 120 keep their fraction. Example: the vertical slider
    // at 60 gives −0.5, the horizontal one 0.5.
    const double v = (horizontalSlider ? position : -position) / double(kRange);
    if (linked)
        return { v, v };
    return horizontalSlider ? TModelPoint { v, 0 } : TModelPoint { 0, v };
}

bool TSliderZoom::apply(const TModelPoint &pair, TModelScale &scale)
{
    // Resetting fKept makes the next move count from zero again.
    if (TCheckZeroInfinity::isZero(pair.x) && TCheckZeroInfinity::isZero(pair.y)) {
        fKept = { 0, 0 };
        return false;
    }
    const double dx = pair.x - fKept.x, dy = pair.y - fKept.y;
    fKept = pair;
    // Example: kept 0.25, new pair 0.5, so dx is 0.25 and the factor is 4^0.25 ≈ 1.414. Moving
    // from 0 to 1 multiplies the scale by 4.
    return scale.zoomWithinLimits(std::pow(4.0, dx), std::pow(4.0, dy));
}

} // namespace zarno
