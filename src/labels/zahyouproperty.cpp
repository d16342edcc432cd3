/*
 * Turns a point into display text. formatNumber writes one coordinate as a fixed-point number,
 * plain, as a multiple of π, or in degrees with a suffix. text puts the name writing in front of
 * one or both coordinates, as kind chooses.
 */
#include "labels/zahyouproperty.h"

#include "labels/writing.h"

#include <algorithm>

namespace zarno {

namespace {
// π to the precision the format can show.
constexpr long double kPi = 3.1415926535897932385L;
} // namespace

TZahyouProperty::TZahyouProperty()
    : fName(TWriting::createTextWriting())
{
    fName->setText(QStringLiteral("A"));
}

TZahyouProperty::~TZahyouProperty() = default;

// digits is held to [kMinDigits, kMaxDigits] and the division is done in long double. With
// zstDoublePi, x = π/2 and 2 digits, the result is "0.50\\pi". zstInvisible takes the degree path,
// so x = π with 1 digit gives "180.0" followed by the degree suffix.
QString TZahyouProperty::formatNumber(TZahyouScaletype scaletype, int digits, double x)
{
    digits = std::clamp(digits, kMinDigits, kMaxDigits);
    long double v = x;
    QString suffix;
    switch (scaletype) {
    case TZahyouScaletype::zstDouble: break;
    case TZahyouScaletype::zstDoublePi:
        v = v / kPi;
        suffix = QStringLiteral("\\pi");
        break;
    case TZahyouScaletype::zstDegree:
    case TZahyouScaletype::zstInvisible:
        v = v / kPi * 180;
        suffix = QStringLiteral("^{\\:\\circ}");
        break;
    }
    QString number = QString::asprintf("%.*f", digits, double(v));
    // A value that rounds to zero is zero: "-0.0" would read as a negative
    // number that is not there.
    if (number.startsWith(QLatin1Char('-'))
        && std::all_of(number.begin() + 1, number.end(),
            [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        number.remove(0, 1);
    return number + suffix;
}

QString TZahyouProperty::text(const TModelPoint &point) const
{
    const QString n = fName->text();
    const QString fx = formatNumber(xScaletype, digits, point.x);
    const QString fy = formatNumber(yScaletype, digits, point.y);
    switch (kind) {
    case TZahyouViewtype::zvtX: return n + QLatin1Char(' ') + fx;
    case TZahyouViewtype::zvtY: return n + QLatin1Char(' ') + fy;
    case TZahyouViewtype::zvtBoth: break;
    }
    // For zvtBoth the name is followed by both coordinates in parentheses, separated by a comma
    // padded with the spacing commands shown.
    return n + QLatin1Char('(') + fx + QStringLiteral("\\,,\\;") + fy + QLatin1Char(')');
}

} // namespace zarno
