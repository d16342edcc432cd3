#!/usr/bin/env python3
"""Writes the hand-made seeds of the session fuzzer into corpus/.

Each action is one byte (its number below, modulo their count) followed by
the bytes its choices read (fuzz_session.cpp reads them in order). The seeds
only need to reach every action with a sensible figure; the fuzzer varies
them from there.
"""
import os

OPS = ["point", "point_on_shape", "click_dot", "select_list", "click_empty", "construct",
       "drag", "drag_corner", "zoom", "delete", "undo", "redo", "property", "double_click",
       "toggle", "save", "open", "new", "export_file", "export_memory", "copy", "pen_brush",
       "popup", "drop"]
N = len(OPS)


def op(name, *args):
    return bytes([OPS.index(name)]) + bytes(args)


def cell(col, row):
    return col + 8 * row


# Three points, each kept in the selection (a shift byte below 8).
def triangle():
    return (op("point", cell(1, 1), 15) + op("point", cell(6, 1), 0)
            + op("point", cell(3, 4), 0))


def seeds():
    t = triangle()
    yield "points", t + op("undo") + op("redo") + op("delete") + op("undo")
    # Every construction index the tools may offer for three points and two.
    for k in range(0, 16):
        yield f"construct-{k}", t + op("construct", k) + op("undo") + op("redo")
    yield "two-points", (op("point", cell(1, 1), 15) + op("point", cell(6, 2), 0)
                         + op("construct", 0) + op("construct", 1) + op("construct", 2))
    yield "coincident", (op("point", cell(2, 2), 15) + op("point", cell(2, 2), 0)
                         + op("construct", 0) + op("construct", 3))
    yield "one-point", op("point", cell(4, 3), 15) + op("construct", 0) + op("construct", 1)
    yield "drag-onto", t + op("drag", 0, 0, 2, 0, 1, 3) + op("undo") + op("redo")
    yield "drag-corner", (op("toggle", 1, 0) + op("drag_corner", 0, 15, 2, 0) +
                          op("drag_corner", 2, 0, 0, 1) + op("export_memory", 4))
    # Far in, the image of the visible field at the output area's scale has
    # no pixels (regressions/known-zero-size-export-zoomed-far-in).
    yield "zoom-in", t + op("zoom", 0, 1, 0) + op("export_memory", 0) + op("zoom", 0, 7, 0)
    # Copying after zooming far out needs an image of unbounded size (kept in
    # regressions/ until exports are bounded).
    yield "zoom-out", t + op("zoom", 0, 1, 1) + op("zoom", 1, 0, 3) + op("point", cell(2, 3), 0)
    yield "axes", (op("toggle", 0, 0) + op("select_list", 1) + op("property", 10, 1, 0, 3, 0, 0)
                   + op("undo"))
    # Three points offer twelve constructions, the angle and right-angle marks
    # ninth and tenth; the segment they then select offers its ticks and
    # chevrons third and fourth. Each mark is set in its dialog and the
    # vertex dragged across the opposite side.
    for k in (8, 9):
        yield f"mark-{k}", (t + op("construct", k) + op("property", 2, 40, 1, 0)
                            + op("drag", 3, 4, 6, 0, 0) + op("undo") + op("redo"))
    # A new angle mark stays selected, and its measure is all it offers:
    # made, set in its dialog, undone and redone.
    yield "mark-measure", (t + op("construct", 8) + op("construct", 0)
                           + op("property", 1, 2, 0, 0) + op("undo") + op("redo"))
    for k in (2, 3):
        yield f"mark-segment-{k}", (op("point", cell(1, 1), 15) + op("point", cell(6, 2), 0)
                                    + op("construct", 2) + op("construct", k)
                                    + op("property", 1, 5, 0, 0) + op("save", 0, 0)
                                    + op("open", 0, 0))
    # The classic constructions. Two points offer the midpoint, the rotation
    # and the perpendicular bisector eleventh to thirteenth; three points the
    # polygon eighth, the rotation eleventh and the angle bisector twelfth; a
    # line with a point the reflection seventh; a line with an ellipse their
    # intersections second. Each is dragged, undone and redone.
    two = op("point", cell(1, 1), 15) + op("point", cell(6, 2), 0)
    # A point of the figure to a grid cell in three moves.
    drag_undo = op("drag", 3, 6, 6, 15, cell(4, 5), 3) + op("undo") + op("redo")
    yield "midpoint", two + op("construct", 10) + drag_undo
    yield "midpoint-segment", two + op("construct", 2) + op("construct", 4) + drag_undo
    yield "perpendicular-bisector", (two + op("construct", 12)
                                     + op("drag", 1, 1, 6, 2, 0) + op("undo"))
    yield "angle-bisector", t + op("construct", 11) + op("drag", 3, 4, 6, 1, 0) + op("undo")
    yield "polygon", (t + op("construct", 7) + op("pen_brush", 1, 2) + op("point_on_shape", 3, 2, 0)
                      + drag_undo + op("save", 0, 0) + op("open", 0, 0))
    # The angle typed as p1.x, then changed to 1/0 in the property dialog:
    # the point hides, and comes back on undo.
    yield "rotation", (t + op("construct", 10, 15, 15, 38, 0) + op("property", 15, 15, 16, 0)
                       + drag_undo)
    yield "reflection", (two + op("construct", 1) + op("point", cell(3, 4), 0)
                         + op("construct", 6) + drag_undo)
    yield "line-ellipse", (t + op("construct", 3) + op("click_empty", 0)
                           + op("point", cell(0, 3), 15) + op("point", cell(7, 4), 0)
                           + op("construct", 1) + op("select_list", 21) + op("construct", 1)
                           + drag_undo)
    yield "label", t + op("construct", 8) + op("property", 0, 3, 1, 0) + op("undo")
    yield "graph", (op("point", cell(4, 3), 15) + op("construct", 5, 0, 3, 0, 0)
                    + op("construct", 6, 0, 13, 0, 0) + op("point_on_shape", 0, 0, 0))
    yield "formula-point", (op("point", cell(4, 3), 15) + op("property", 15, 0, 15, 0, 9, 0)
                            + op("double_click", 0, 0) + op("save", 0, 0) + op("open", 0, 0))
    yield "save-open", (t + op("save", 0, 0) + op("point", cell(0, 0), 15) +
                        op("open", 0, 0, 0) + op("new", 1) + op("drop", 0, 0))
    yield "export-files", (t + op("export_file", 0, 8, 0, 8) + op("export_file", 1, 8, 0, 8)
                           + op("export_file", 2) + op("export_file", 3) + op("export_file", 4)
                           + op("export_file", 5))
    yield "memory", t + b"".join(op("export_memory", k) for k in range(5))
    yield "pen-brush", t + op("pen_brush", 0, 3) + op("pen_brush", 1, 2) + op("undo")
    yield "popup", t + op("popup", 0, 0) + op("click_empty", 0) + op("click_dot", 0)
    yield "toggles", b"".join(op("toggle", k, 0) for k in range(8)) + op("undo") * 3
    # Grid snapping on, then points placed and dragged onto the crossings.
    yield "snap", (op("toggle", 8, 0) + triangle() + op("drag", 3, 6, 6, 15, cell(4, 5), 3)
                   + op("drag_corner", 0, 15, 2, 0) + op("undo"))
    # The window on a screen of pixel ratio 2 (the tenth toggle, the fourth
    # ratio): points, a drag and a construction there, the axes and their
    # grid, an export, then back to ratio 1.25.
    yield "density", (op("toggle", 9, 3) + t + op("drag", 3, 6, 6, 15, cell(4, 5), 3)
                      + op("toggle", 0, 0) + op("export_memory", 0)
                      + op("toggle", 9, 1) + op("undo"))


here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)
for name, data in seeds():
    with open(os.path.join(here, "seed-" + name), "wb") as f:
        f.write(data)
