#pragma once

#include "marks/markdialog.h"
#include "marks/markmeasure.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace zarno {

// The settings of a mark: the number of arcs, ticks or chevrons, the size
// in millimetres and, for an angle mark, the side it marks.
class TfrmMark : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMark(QWidget *parent = nullptr);

    void load(TFiguretype kind, const TMarkSettings &settings);
    TMarkSettings settings() const;

    QSpinBox *countBox() const { return fCount; }
    QDoubleSpinBox *sizeBox() const { return fSize; }
    QCheckBox *otherSideBox() const { return fOtherSide; }

protected:
    // The dialog comes back where the user last put it.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *fCountLabel;
    QSpinBox *fCount;
    QLabel *fSizeLabel;
    QDoubleSpinBox *fSize;
    QCheckBox *fOtherSide;
    bool fSided = false;
};

// How an angle mark's measure is written: degrees, radians or a multiple of
// π, and the digits after the point.
class TfrmAngleMeasure : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAngleMeasure(QWidget *parent = nullptr);

    void load(const TAngleMeasure &measure, int pt);
    TAngleMeasure measure() const;
    int pt() const;

    QRadioButton *degreeRadio() const { return fDegree; }
    QRadioButton *radianRadio() const { return fRadian; }
    QRadioButton *piRadio() const { return fPi; }
    QSpinBox *digitsBox() const { return fDigits; }
    QSpinBox *ptBox() const { return fPt; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRadioButton *fDegree;
    QRadioButton *fRadian;
    QRadioButton *fPi;
    QSpinBox *fDigits;
    QSpinBox *fPt;
};

class TAngleMeasureFacade : public TAngleMeasureDialogFacade
{
public:
    explicit TAngleMeasureFacade(QWidget *owner);
    bool editMeasure(TAngleMeasure &measure, int &pt) override;
    TfrmAngleMeasure &form() { return *fForm; }

private:
    TfrmAngleMeasure *fForm;
};

class TMarkFacade : public TMarkDialogFacade
{
public:
    explicit TMarkFacade(QWidget *owner);
    bool editMark(TFiguretype kind, TMarkSettings &settings) override;
    TfrmMark &form() { return *fForm; }

private:
    TfrmMark *fForm;
};

} // namespace zarno
