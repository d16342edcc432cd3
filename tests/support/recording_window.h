/*
 * Stands in for the main window in controller tests. Each port call worth checking stores its
 * arguments in a public field, and counters tally repeated calls such as popups, point-tool
 * releases and clipboard copies. Calls with nothing to check do nothing. Tests set cursor and
 * pointToolDown to steer what the controller reads back, then inspect the fields after driving it.
 */
#pragma once

#include "app/logic/mainwindowport.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace zarno::test {

// Records what the controller asks of the main window.
class RecordingWindow : public TMainWindowPort
{
public:
    QString status;
    QString title;
    int popups = 0;
    QPoint cursor;
    TFiguretypeSet enabledTools;
    bool pointToolDown = false;
    int releasedPointTool = 0;
    QMap<TCommandId, bool> checked;
    QMap<TCommandId, bool> enabled;
    bool deleteEnabled = false;
    std::optional<TPropertyType> propertyType; // unset until the first call

    void setStatusText(const QString &text) override { status = text; }
    void setTitle(const QString &t) override { title = t; }
    void showShapePopup() override { ++popups; }
    QPoint cursorInView() const override { return cursor; }
    void enableFigureTools(const TFiguretypeSet &types) override { enabledTools = types; }
    // Disabling leaves an empty set, so this reads the same as enabling no types.
    void disableFigureTools() override { enabledTools = {}; }
    bool isPointToolDown() const override { return pointToolDown; }
    // Clears the flag so a later isPointToolDown reads false, and counts each release.
    void releasePointTool() override
    {
        pointToolDown = false;
        ++releasedPointTool;
    }
    void setCommandChecked(TCommandId id, bool c) override { checked[id] = c; }
    void setCommandEnabled(TCommandId id, bool e) override { enabled[id] = e; }
    // The third flag is dropped; only the property type and the delete permission are kept.
    void setSelectionCommands(TPropertyType type, bool canDelete, bool) override
    {
        propertyType = type;
        deleteEnabled = canDelete;
    }
    void showShapeList(TField &, const TShapeList *) override { }
    void toggleShapeList() override { }
    void showScaleBar(bool) override { }
    void setupToolbar() override { }
    void showSplash() override { }
    void openManual() override { }
    void closeMainWindow() override { }
    // Only the latest copy's bytes are kept; clipboardCopies gives how many copies were made.
    void putFigureOnClipboard(const QByteArray &png, const QByteArray &svg) override
    {
        clipboardPng = png;
        clipboardSvg = svg;
        ++clipboardCopies;
    }
    void showPenBrush(const TPenBrush &penBrush,
        const std::array<TListState, TPenBrushLists::kListCount> &states) override
    {
        listStates = states;
        // Only a list whose state is Common records the pen-brush's matching item; any other state
        // records -1.
        for (int k = 0; k < TPenBrushLists::kListCount; ++k)
            listItems[size_t(k)] = states[size_t(k)] == TListState::Common
                ? TPenBrushLists::matchingItem(k, penBrush)
                : -1;
    }
    // Both arrays read as zero until showPenBrush first runs.
    std::array<TListState, TPenBrushLists::kListCount> listStates {};
    std::array<int, TPenBrushLists::kListCount> listItems {};
    QByteArray clipboardPng;
    QByteArray clipboardSvg;
    int clipboardCopies = 0;
};

} // namespace zarno::test
