/*
 * Keeps fOwned and the inherited list in step. Every path in or out (add, take, sweepMarked)
 * updates both and calls the added or leaving hook.
 */
#include "model/shapestore.h"

#include "model/shape.h"

namespace zarno {

TShapeStore::~TShapeStore()
{
    // Last to first: children stand after their parents, so they go first.
    TShapeList::clear();
    while (!fOwned.empty())
        fOwned.pop_back();
}

TShapeStore::TShapeStore(TShapeStore &&other) noexcept
    : TShapeList(std::move(other))
    , fOwned(std::move(other.fOwned))
{
    // The moved-from vector is cleared explicitly, so other's destructor has nothing to free.
    other.fOwned.clear();
}

void TShapeStore::add(std::unique_ptr<TShape> shape)
{
    TShape &s = *shape;
    TShapeList::add(shape.get());
    fOwned.push_back(std::move(shape));
    added(s);
}

void TShapeStore::takeAllFrom(TShapeStore &other)
{
    // Each shape goes through add, so this store's added hook sees it. other's leaving hook is not
    // called.
    std::vector<std::unique_ptr<TShape>> moving = std::move(other.fOwned);
    other.fOwned.clear();
    other.TShapeList::clear();
    for (auto &shape : moving)
        add(std::move(shape));
}

std::unique_ptr<TShape> TShapeStore::take(TShape *shape)
{
    for (auto it = fOwned.begin(); it != fOwned.end(); ++it) {
        if (it->get() == shape) {
            leaving(*shape);
            std::unique_ptr<TShape> taken = std::move(*it);
            fOwned.erase(it);
            TShapeList::remove(shape);
            return taken;
        }
    }
    return nullptr;
}

void TShapeStore::sweepMarked()
{
    // Walking indices backwards keeps the not-yet-visited shapes at their positions when one is
    // erased. checkDestroyable throws before anything is removed if a marked shape still has
    // children.
    for (std::size_t i = fOwned.size(); i-- > 0;) {
        TShape *s = fOwned[i].get();
        s->beforeSweep();
        if (!s->isMarkedDelete())
            continue;
        TShape::checkDestroyable(*s);
        leaving(*s);
        TShapeList::remove(s);
        fOwned.erase(fOwned.begin() + std::ptrdiff_t(i));
    }
}

} // namespace zarno
