#!/usr/bin/env python3
"""Writes variants of corpus/seed-clean (the settings a clean run writes) into corpus/.

Variants that stopped the program's start-up when they were found are kept
in regressions/ instead (see KNOWN), so that the corpus replays clean.

A seed is one byte of mode (0: the rest is the file's text in UTF-8, sealed by
the fuzzer with a matching digest) and the text. The variants put values the
program must survive where it reads them.
"""
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
clean = open(os.path.join(here, "seed-clean"), "rb").read()[1:].decode("utf-8")
clean_n = clean.replace("\r\n", "\n")
MAIN = "<left>2</left><top>2</top><width>1200</width><height>860</height>"

variants = {
    "far-away": MAIN.replace("<left>2</left><top>2</top>",
                             "<left>-50000</left><top>90000</top>"),
    "huge-position": MAIN.replace("<left>2</left>", "<left>99999999999999999999</left>"),
    "negative-size": MAIN.replace("<width>1200</width><height>860</height>",
                                  "<width>-300</width><height>-1</height>"),
    "zero-size": MAIN.replace("<width>1200</width>", "<width>0</width>"),
    "huge-size": MAIN.replace("<width>1200</width><height>860</height>",
                              "<width>2147483647</width><height>2147483647</height>"),
    "unparsable": MAIN.replace("<top>2</top>", "<top>2.5e3x</top>"),
    "empty-values": MAIN.replace("<left>2</left>", "<left></left>"),
}
# Seed name -> file name in regressions/.
KNOWN = {"huge-position": "known-huge-position", "unparsable": "known-unparsable-number",
         "tutorial-yes": "known-tutorial-view-yes", "bad-state": "known-unknown-window-state",
         "no-ini": "new-sealed-file-without-ini"}
regressions = os.path.join(os.path.dirname(here), "regressions")


def path(name):
    if name in KNOWN:
        return os.path.join(regressions, KNOWN[name])
    return os.path.join(here, "seed-" + name)


for name, main in variants.items():
    with open(path(name), "wb") as f:
        f.write(b"\x00" + clean.replace(MAIN, main).encode("utf-8"))

others = {
    "maximized": clean_n.replace("<windowState>wsNormal</windowState>",
                               "<windowState>wsMaximized</windowState>"),
    "bad-state": clean_n.replace("<windowState>wsNormal</windowState>",
                               "<windowState>wsSideways</windowState>"),
    "tutorial-yes": clean_n.replace("<formTutorial>\n\t</formTutorial>",
                                  "<formTutorial>\n\t\t<view>yes</view>\n\t</formTutorial>"),
    "tutorial-true": clean_n.replace("<formTutorial>\n\t</formTutorial>",
                                   "<formTutorial>\n\t\t<view>true</view>\n\t</formTutorial>"),
    "toolbar-horizontal": clean_n.replace("<isVertical>true</isVertical>",
                                        "<isVertical>false</isVertical>"),
    "toolbar-nothing": clean_n.replace(">true</FIG", ">false</FIG"),
    "font-sizes": clean_n.replace("<fontPt>14</fontPt>", "<fontPt>-7</fontPt>", 3)
                       .replace("<fontPt>14</fontPt>", "<fontPt>100000</fontPt>", 3),
    "folders": clean_n.replace("<zarnofileCurrentDir>&null</zarnofileCurrentDir>",
                             "<zarnofileCurrentDir>/nonexistent/&amp;x</zarnofileCurrentDir>"),
    "shape-list-width": clean_n.replace("<width>250</width>", "<width>-99999</width>"),
    "no-ini": clean_n.split("<ini>")[0],
}
for name, text in others.items():
    with open(path(name), "wb") as f:
        f.write(b"\x00" + text.replace("\n", "\r\n").encode("utf-8"))
# A file that is not the program's: damaged, reset with a message.
with open(os.path.join(here, "seed-garbage"), "wb") as f:
    f.write(b"\x01<ini><formPositionAndSize><main><left>1</left></main></ini>")
