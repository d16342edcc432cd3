/*
 * Gives each interaction test a fresh factory, model, controller and screen wired together, and
 * helpers that turn model coordinates into mouse events at the pixels the screen maps them to.
 * Presses, moves and releases go through the controller's mouse handler, the same path real input
 * takes, and new shapes are read back as the field's last shape.
 */
#pragma once

#include "app/logic/commands.h"
#include "app/logic/controller.h"
#include "app/logic/model.h"
#include "model/field.h"
#include "model/modelclasses.h"
#include "model/shapedot.h"
#include "model/shapefactory.h"
#include "render/displayadapter.h"
#include "render/renderclasses.h"
#include "support/guidance_names.h"
#include "support/recording_window.h"
#include "support/scripted_dialogs.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace zarno::test {

// The program's interaction without windows: factory, model, controller and
// a 640 × 480 screen surface, started up with a new document.
class InteractionTest : public ::testing::Test
{
protected:
    // With the render classes every new document holds the output area.
    explicit InteractionTest(bool withRenderClasses = false)
        : box(QSize(640, 480))
    {
        // The factory is filled before the controller exists, and model and controller are linked
        // to each other before startUp makes the first document.
        registerModelRelationClasses(factory);
        if (withRenderClasses)
            registerRenderRelationClasses(factory);
        screen.attachMainWindow(&box);
        controller = std::make_unique<TController>(model, factory, window, screen);
        model.setFactory(&factory);
        model.setController(controller.get());
        controller->startUp();
    }

    TField &field() { return controller->field(); }
    const TShapeList &selection() { return model.getSelection(); }
    // Maps through the screen's current view on each call, so the same model point can land on
    // other pixels after a scroll.
    QPoint px(double x, double y) { return screen.modelToPixel({ x, y }); }
    void press(double x, double y, unsigned shift = 0, TMouseButton button = TMouseButton::mbLeft)
    {
        const QPoint p = px(x, y);
        controller->mouse(TMouseKind::mkPress, button, shift, p.x(), p.y());
    }
    void moveTo(double x, double y)
    {
        const QPoint p = px(x, y);
        controller->mouse(TMouseKind::mkMove, TMouseButton::mbLeft, 0, p.x(), p.y());
    }
    void release(double x, double y)
    {
        const QPoint p = px(x, y);
        controller->mouse(TMouseKind::mkRelease, TMouseButton::mbLeft, 0, p.x(), p.y());
    }
    // Pixels are taken before the press: a scroll moves the model under them.
    void drag(double x0, double y0, double x1, double y1)
    {
        // The move goes through the midpoint, then the end, before the release there.
        const QPoint p0 = px(x0, y0), pm = px((x0 + x1) / 2, (y0 + y1) / 2), p1 = px(x1, y1);
        controller->mouse(TMouseKind::mkPress, TMouseButton::mbLeft, 0, p0.x(), p0.y());
        controller->mouse(TMouseKind::mkMove, TMouseButton::mbLeft, 0, pm.x(), pm.y());
        controller->mouse(TMouseKind::mkMove, TMouseButton::mbLeft, 0, p1.x(), p1.y());
        controller->mouse(TMouseKind::mkRelease, TMouseButton::mbLeft, 0, p1.x(), p1.y());
    }
    // A free point made by Ctrl+click.
    TShapeDot *clickPoint(double x, double y, bool keepSelection = false)
    {
        // Takes the field's last shape as the new point without a check, so the click must have
        // made one.
        press(x, y, ssCtrl | (keepSelection ? ssShift : 0u));
        release(x, y);
        return static_cast<TShapeDot *>(field().last());
    }
    TShape *construct(TFiguretype type)
    {
        controller->createFigure(type);
        return field().last();
    }

    InstalledGuidanceNames creator;
    TShapeFactory factory;
    TModel model;
    RecordingWindow window;
    TFixedDrawingBox box;
    TDisplayAdapter screen;
    // Declared after the model, factory, window and screen it is built with, so it is destroyed
    // before them.
    std::unique_ptr<TController> controller;
    ScopedScriptedDialogs dialogs;
};

} // namespace zarno::test
